#include "net/net_manager.h"

NetManager& NetManager::Instance() {
    static NetManager instance;
    return instance;
}
