#pragma once
// A simulated terminal on a real pseudo-terminal: the tests drive the real serial code
// against it.
#include "sim/PtySimulator.h"

#include <gtest/gtest.h>

#include <string>

class SimFixture : public ::testing::Test {
protected:
    void startSim(hlsim::Config config = {})
    {
        sim_ = std::make_unique<hlsim::PtySimulator>(std::move(config));
        std::string error;
        ASSERT_TRUE(sim_->start(&error)) << error;
    }
    void SetUp() override { startSim(); }
    void TearDown() override { sim_.reset(); }

    hlsim::TerminalSimulator& terminal() { return sim_->terminal(); }
    std::string device() const { return sim_->devicePath(); }
    void setFaults(const hlsim::Faults& faults) { terminal().setFaults(faults); }

    std::unique_ptr<hlsim::PtySimulator> sim_;
};
