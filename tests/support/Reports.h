#pragma once
// Collects a transaction's reports; safe to fill from the thread that runs it.
#include "link/TransferJob.h"

#include <mutex>
#include <utility>
#include <vector>

class Reports {
public:
    Reports() = default;
    Reports(const Reports& other) : list_(other.list()) {}
    hl::TransferPost post()
    {
        return [this](int code, int value) {
            std::lock_guard lock(mutex_);
            list_.emplace_back(code, value);
        };
    }
    std::vector<std::pair<int, int>> list() const
    {
        std::lock_guard lock(mutex_);
        return list_;
    }
    std::vector<int> progress() const
    {
        std::vector<int> values;
        for (auto [code, value] : list())
            if (code == hl::TR_PROGRESS)
                values.push_back(value);
        return values;
    }
    // The last report, which must be the only final one.
    int final() const
    {
        const auto all = list();
        int finals = 0;
        for (auto [code, value] : all)
            finals += hl::IsFinalCode(code) ? 1 : 0;
        if (finals != 1 || all.empty() || !hl::IsFinalCode(all.back().first))
            return -1;
        return all.back().first;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, int>> list_;
};
