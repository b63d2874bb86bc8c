#pragma once

// The meeting's page moved into the web module; its source still names it
// here until that line can change without stepping on other work.
#include "modules/web/meeting_web_page.h"
