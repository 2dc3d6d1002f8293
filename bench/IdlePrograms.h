#pragma once
// The CPU that hlmini and hlminid use while idle with a document open.
#include <chrono>

// Runs hlmini with the simulator's configuration, then hlminid with a week of recordings
// listed, each headless, and prints each one's CPU over `span` once it has settled.
void IdlePrograms(std::chrono::seconds span);
