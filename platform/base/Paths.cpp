#include "platform/base/Paths.h"
