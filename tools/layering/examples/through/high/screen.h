#pragma once

#include <string>
#include "elsewhere/not_a_folder.h"
#include "low/store.h"
#include "middle/rules.h"
