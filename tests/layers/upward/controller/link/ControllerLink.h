#pragma once

#include "ctlpanel/shell/frmMain.h"
