#pragma once

#include "kit/high/offer.h"
