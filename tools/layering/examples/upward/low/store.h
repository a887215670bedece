#pragma once

#include "high/offer.h"
