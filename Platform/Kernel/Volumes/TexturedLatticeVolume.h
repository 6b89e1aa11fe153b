/// A body that is filled with a lattice, carved by a texture, both or neither.
#pragma once

#include "Platform/Kernel/Volumes/CellPatternVolume.h"

namespace orusdk {

class TexturedLatticeVolume final : public OruVolume {
public:
    using OruVolume::OruVolume;
    explicit TexturedLatticeVolume(Context* context);

    static const OruSdkTypeInfo& class_type_info();
    const OruSdkTypeInfo& get_type_info() const override { return class_type_info(); }

    /// Registers a volume of the same shape in the context. The old one stays until the caller deletes it.
    static Result<std::shared_ptr<TexturedLatticeVolume>> convert_cell_volume(Context* context,
                                                                              const CellPatternVolume& volume);

    bool lattice_enabled() const override { return m_latticeEnabled; }
    bool voltex_enabled() const override { return m_voltexEnabled; }
    void set_lattice_enabled(bool enabled) { m_latticeEnabled = enabled; }
    void set_voltex_enabled(bool enabled) { m_voltexEnabled = enabled; }

private:
    bool m_latticeEnabled = false;
    bool m_voltexEnabled = false;
};

/// Makes an empty volume the context's only one, with both halves switched on or off. Null without a context.
std::shared_ptr<TexturedLatticeVolume> prepare_clean_textured_lattice_volume(Context* context, bool enabled);

} // namespace orusdk
