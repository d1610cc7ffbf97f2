#include "platform/base/IniFile.h"
