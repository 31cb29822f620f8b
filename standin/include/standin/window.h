#pragma once
// Windows, their delegates, views and screens.
#include "standin/ui/Screen.h"
#include "standin/ui/View.h"
#include "standin/ui/Window.h"
#include "standin/ui/WindowConstants.h"
#include "standin/ui/WindowDelegate.h"
