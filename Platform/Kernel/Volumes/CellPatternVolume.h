/// The volume of older designs: always a lattice, never a texture. It is converted when it is loaded.
#pragma once

#include "Platform/Kernel/Volumes/OruVolume.h"

namespace orusdk {

class CellPatternVolume final : public OruVolume {
public:
    using OruVolume::OruVolume;
    explicit CellPatternVolume(Context* context);

    static const OruSdkTypeInfo& class_type_info();
    const OruSdkTypeInfo& get_type_info() const override { return class_type_info(); }

    bool lattice_enabled() const override { return true; }
    bool voltex_enabled() const override { return false; }
};

} // namespace orusdk
