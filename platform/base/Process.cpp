#include "platform/base/Process.h"
