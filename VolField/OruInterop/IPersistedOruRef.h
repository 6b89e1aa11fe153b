/// What every live geometry reference of the add-in offers its wrapper: turning itself into bytes before a design is
/// saved, and back after it is opened. Each kind fixes its own byte form, which designs store.
#pragma once

#include <cstdint>
#include <vector>

namespace ZaVF {

class IPersistedOruRef {
public:
    virtual bool initFromBuffer(const std::vector<std::uint8_t>& bytes) = 0;
    /// Replaces what `bytes` held.
    virtual bool persistToBuffer(std::vector<std::uint8_t>& bytes) = 0;

protected:
    ~IPersistedOruRef() = default;
};

} // namespace ZaVF
