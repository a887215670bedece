#pragma once

#include "engine/core/component.h"

struct DataRemote;

// The facade over outside services. Holds the remote configuration in force.
class CC_Interface : public engine::ComponentOf<CC_Interface> {
public:
    static CC_Interface* current;

    // The configuration record in force, shared with the remote configuration; none before the first frame.
    DataRemote* dataRemote = nullptr;

    void awake() override;
    void onDestroy() override;
};
