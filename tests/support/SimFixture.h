#pragma once
// A simulated terminal on a real pseudo-terminal: the tests drive the real serial code
// against it.
#include "sim/PtySimulator.h"
#include "sim/Recording.h"

#include <gtest/gtest.h>

#include <string>

class SimFixture : public ::testing::Test {
protected:
    // A half-received frame is never dropped here: on a loaded machine the PC's next byte
    // can come later than the simulator's frame time-out, which tests must not mistake
    // for a fault.
    void startSim(hlsim::Config config = withoutFrameTimeout())
    {
        sim_ = std::make_unique<hlsim::PtySimulator>(std::move(config));
        std::string error;
        ASSERT_TRUE(sim_->start(&error)) << error;
    }
    static hlsim::Config withoutFrameTimeout()
    {
        hlsim::Config config;
        config.frameTimeoutMs = 0;
        return config;
    }
    void SetUp() override { startSim(); }
    void TearDown() override { sim_.reset(); }

    hlsim::TerminalSimulator& terminal() { return sim_->terminal(); }
    std::string device() const { return sim_->devicePath(); }
    void setFaults(const hlsim::Faults& faults) { terminal().setFaults(faults); }
    // Fills the record memory with `days` working days of recordings up to now.
    void recordDays(hlsim::Storage storage, int days)
    {
        hlsim::Memory memory = terminal().memory();
        hlsim::RecordingOptions options;
        options.days = days;
        options.storage = storage;
        options.now = std::time(nullptr);
        hlsim::RecordDays(memory, options);
        terminal().setMemory(memory);
    }

    std::unique_ptr<hlsim::PtySimulator> sim_;
};
