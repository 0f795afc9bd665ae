#pragma once

#include "app/announcer.h"
#include "app/panels.h"

/// Menu entry '1': every key is shown large and spoken by name until Shift+ESC.
void freePractice(Panels& panels, Announcer& announcer);
