#pragma once
// Signature checks of outside data (downloaded programs) against a public key.
#include <string_view>

#include "platform/Export.h"

namespace platform::crypto {

// Ed25519: publicKey is the 32 raw bytes of the key, signature the 64 raw bytes of the
// signature over data. False for anything else, including keys and signatures of other sizes.
PLATFORM_API bool VerifySignature(std::string_view publicKey, std::string_view data, std::string_view signature);

}  // namespace platform::crypto
