// Walks over the components and occurrences of the test assembly, with a pin placed twice inside the bracket.
#include "Tests/Support/Assembly.h"
#include "VolField/Model/Utils.h"

#include <gtest/gtest.h>

namespace {

using namespace ZaVF;

// Both placements refer to one pin component, so a walk over occurrences meets it twice. The spare
// has no occurrence and can't be reached from the root.
class ComponentWalks : public Test::Assembly {
protected:
    ComponentWalks() {
        View design = view();
        for (const double x : {1.0, 7.0})
            design.bracket->componentBaseInstances()->add(m_pin.get(), RkGeMatrix3d::translation({x, 0, 0}));
    }

    Zo::StrongRef<Za::BrevantComponent> m_pin = Za::BrevantComponent::make(asset().segment(), L"Pin");
    /// A component that nothing places.
    Zo::StrongRef<Za::BrevantComponent> m_spare = Za::BrevantComponent::make(asset().segment(), L"Spare");
};

TEST_F(ComponentWalks, CollectEveryPlacedComponentOnce) {
    const View design = view();
    const auto components = Utils::collectComponents(design.root);
    // Three entries, not four, as the pin counts once. The start component belongs to the result,
    // so a pin without children yields itself.
    const std::set<Zo::StrongRef<Zo::Comp::Component>> expected{design.root, design.bracket, m_pin.get()};
    EXPECT_EQ(components, expected);
    EXPECT_EQ(Utils::collectComponents(m_pin.get()), (std::set<Zo::StrongRef<Zo::Comp::Component>>{m_pin.get()}));
    EXPECT_TRUE(Utils::collectComponents({}).empty());
}

TEST_F(ComponentWalks, FindThePathThatTheHostWouldNameAnOccurrenceBy) {
    const View design = view();
    Zo::ObjectPath path;
    ASSERT_TRUE(Utils::findOccurrencePath(design.rootOccurrence, design.bracket, path));
    EXPECT_EQ(path, (Zo::ObjectPath{design.rootOccurrence, design.root, design.root->componentBaseInstances(),
                                    design.occurrence, design.bracket}));

    // The path still holds the five entries of the search above. A size of 8 shows that it is
    // replaced, not extended: five down to the bracket, then its collection, the pin's occurrence
    // and the pin.
    ASSERT_TRUE(Utils::findOccurrencePath(design.rootOccurrence, m_pin.get(), path));
    ASSERT_EQ(path.size(), 8u);
    EXPECT_EQ(path.leaf(), m_pin.get());
    EXPECT_EQ(path.stack()[5].get(), design.bracket->componentBaseInstances())
        << "the collection of the component that places it";

    ASSERT_TRUE(Utils::findOccurrencePath(design.rootOccurrence, design.root, path));
    EXPECT_EQ(path, (Zo::ObjectPath{design.rootOccurrence, design.root}));
}

TEST_F(ComponentWalks, FindNoPathToAComponentThatIsNotPlaced) {
    const View design = view();
    // Starts with one entry, so the size check proves that a failed search empties the path.
    Zo::ObjectPath path{design.rootOccurrence};
    EXPECT_FALSE(Utils::findOccurrencePath(design.rootOccurrence, m_spare.get(), path));
    EXPECT_EQ(path.size(), 0u);
    EXPECT_FALSE(Utils::findOccurrencePath(design.rootOccurrence, {}, path));
}

} // namespace
