#include "platform/base/Module.h"
