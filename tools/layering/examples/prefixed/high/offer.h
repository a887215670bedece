#pragma once

#include "kit/low/store.h"
