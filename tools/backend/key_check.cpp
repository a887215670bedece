#include "key_check.h"

#include <openssl/crypto.h>

namespace backend {

KeyCheck checkKey(const std::optional<std::string>& given, const std::string& expected) {
    if (expected.empty()) return KeyCheck::Accepted;
    if (!given) return KeyCheck::Missing;
    // Constant time, so the answer's timing does not give the key away letter by letter.
    if (given->size() != expected.size() || CRYPTO_memcmp(given->data(), expected.data(), expected.size()) != 0) {
        return KeyCheck::Wrong;
    }
    return KeyCheck::Accepted;
}

}  // namespace backend
