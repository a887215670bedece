#pragma once

#include "engine/platform/data_folder_lock.h"

namespace engine {

// An advisory flock on the file "rubout.lock" of the folder: the system lets it
// go when the process ends, however it ends, so a killed game never leaves the
// folder locked.
class DesktopDataFolderLocks : public DataFolderLocks {
public:
    static constexpr const char* kLockFileName = "rubout.lock";

    Result<std::unique_ptr<DataFolderLock>> lock(const std::string& dataDir) override;
};

}  // namespace engine
