#pragma once

#include <memory>
#include <string>

#include "engine/core/result.h"

namespace engine {

// Held by a game for its whole life on a data folder, so that a second game on
// the same folder cannot load the gift states and write them back over the
// first one's.
class DataFolderLock {
public:
    virtual ~DataFolderLock() = default;
    // Why the folder could not be locked though no other game holds it (a
    // read-only folder, say), "" when it is locked; the game goes on either way.
    virtual std::string unheldBecause() const = 0;
};

// How a platform keeps a second game off a data folder.
class DataFolderLocks {
public:
    virtual ~DataFolderLocks() = default;
    // The lock, until it is destroyed; a failure when another game holds it,
    // one line naming the folder.
    virtual Result<std::unique_ptr<DataFolderLock>> lock(const std::string& dataDir) = 0;
};

}  // namespace engine
