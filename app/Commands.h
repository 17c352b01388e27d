// The commands of `tierfall`, each returning the process exit code: 0 on success, 1 when the
// game could not do what was asked (bad content, no display, an unwritable file).
#pragma once

#include "app/CommandLine.h"

int RunCommand(const CommandLine& line);
int RunPlay(const CommandLine& line);
int RunHeadless(const CommandLine& line);
int RunScreenshot(const CommandLine& line);
