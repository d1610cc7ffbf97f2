#pragma once
// The common pack's binding class: joining puts the pack's texts and templates in the chain.
#include "platform/base/Types.h"
#include "platform/res/PackBinding.h"

