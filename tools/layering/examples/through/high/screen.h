#pragma once

#include "low/store.h"
#include "middle/rules.h"
#include <string>
#include "elsewhere/not_a_folder.h"
