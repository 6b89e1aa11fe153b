/// The selections that the add-in's objects make when the user picks them: a volumetric feature, a model, a models
/// root. None keeps what it selects alive.
#pragma once

#include "Platform/Host/DataModel/PassiveRef.h"
#include "Platform/Host/Selection/Selection.h"

namespace ZaVF {

namespace DesignCapture {
class DcVolFieldBase;
}
class VolFieldModel;
class VolFieldModelsRoot;

/// The feature is the leaf of the path; it is named as the timeline names it.
class VolFieldDcFeatureSelection final : public Zo::Implements<VolFieldDcFeatureSelection, Za::FeatureSelection> {
public:
    static Zo::StrongRefCreator<VolFieldDcFeatureSelection> make(const Zo::ObjectPath& path) {
        return new VolFieldDcFeatureSelection(path);
    }

    /// The leaf when it is a volumetric feature, else null.
    DesignCapture::DcVolFieldBase* getVolFieldFeature() const;

protected:
    std::wstring onTypeName() const override;
    std::wstring onUserNamePlural() const override;
    /// A volumetric feature has no geometry of its own to frame: its box is empty.
    bool onCalculateBounds(Zo::BBox& box) const override;

private:
    using Implements::Implements;
};

class VolFieldModelSelection final : public Zo::Implements<VolFieldModelSelection, Zo::LogicalSelection> {
public:
    static Zo::StrongRefCreator<VolFieldModelSelection> make(const Zo::ObjectPath& path,
                                                             const Zo::StrongRef<VolFieldModel>& model) {
        return new VolFieldModelSelection(path, model);
    }

    /// Null once the model is gone.
    Zo::PassiveRef<VolFieldModel> getModel() const { return m_model; }

protected:
    /// The model's name as it is now; empty once the model is gone.
    std::wstring onUserName() const override;
    std::wstring onTypeName() const override;
    std::wstring onUserNamePlural() const override;

private:
    VolFieldModelSelection(const Zo::ObjectPath& path, const Zo::StrongRef<VolFieldModel>& model);

    Zo::PassiveRef<VolFieldModel> m_model;
};

class VolFieldModelsRootSelection final : public Zo::Implements<VolFieldModelsRootSelection, Zo::LogicalSelection> {
public:
    static Zo::StrongRefCreator<VolFieldModelsRootSelection> make(const Zo::ObjectPath& path,
                                                                  const Zo::StrongRef<VolFieldModelsRoot>& root) {
        return new VolFieldModelsRootSelection(path, root);
    }

    /// Null once the root is gone.
    Zo::PassiveRef<VolFieldModelsRoot> getModelsRoot() const { return m_root; }

protected:
    std::wstring onUserName() const override;
    std::wstring onTypeName() const override;

private:
    VolFieldModelsRootSelection(const Zo::ObjectPath& path, const Zo::StrongRef<VolFieldModelsRoot>& root);

    Zo::PassiveRef<VolFieldModelsRoot> m_root;
};

} // namespace ZaVF
