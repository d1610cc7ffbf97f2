#pragma once
// The check of a downloaded program against the installation identity's public key
// (Ed25519, the signature as 128 hex digits, as the server serves it beside the file).
#include <string>

namespace halvane {

bool VerifySignature(const std::string& data, const std::string& signatureHex, const std::string& publicKey);
// Reads the whole file (native path) and checks it.
bool VerifyFileSignature(const std::string& nativePath, const std::string& signatureHex,
                         const std::string& publicKey);

}  // namespace halvane
