/*
 * Marks the component's own object to survive scene loads as it awakens.
 */
#include "platform/cc_keep_objects.h"

#include "engine/core/world.h"

void CC_KeepObjects::awake() { world()->dontDestroyOnLoad(gameObject()); }
