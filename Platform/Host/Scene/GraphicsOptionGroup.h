/// The user's display options that every viewport follows. One for the process.
#pragma once

namespace Zo::Scene {

class GraphicsOptionGroup {
public:
    static GraphicsOptionGroup* get();

    /// Each component is painted in a colour of its own, whatever its bodies are made of.
    bool MaterialColorCycling() const { return m_materialColorCycling; }
    void setMaterialColorCycling(bool on) { m_materialColorCycling = on; }

private:
    bool m_materialColorCycling = false;
};

} // namespace Zo::Scene
