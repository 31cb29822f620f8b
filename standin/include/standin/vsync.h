#pragma once
// Display links: per-refresh callbacks on the ticker thread.
#include "standin/cv/DisplayLink.h"
