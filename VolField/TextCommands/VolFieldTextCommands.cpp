// The text commands of the area "Volumetric": "Control setResolution N" sets the preview resolution of the model of
// the selected body, "Query getResolution" reports it. Both find the body in the selection of the active document.
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Commands/TextCommand.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Host/Session/ActiveAssetUtils.h"
#include "Platform/Host/Session/SelectionSet.h"
#include "VolField/Model/VolFieldModel.h"

#include <optional>
#include <string>

namespace ZaVF::VolFieldTextCommands {
namespace {

using Zo::TextCommandResult;

TextCommandResult failure(std::wstring text) {
    return {TextCommandResult::eFailure, std::move(text)};
}

Zo::ObjectPath followedBy(Zo::ObjectPath path, std::initializer_list<Zo::Entity*> entities) {
    for (Zo::Entity* entity : entities)
        path.push(entity);
    return path;
}

/// A body of the component below `root`, its path: the first solid body, else the last mesh body; empty for none.
Zo::ObjectPath bodyOfComponent(const Zo::ObjectPath& root) {
    auto* component = dynamic_cast<Za::BrevantComponent*>(root.leaf());
    if (!component)
        return {};
    if (Zo::BREP::Bodies* bodies = component->bodies(); bodies && !bodies->allBodies().empty())
        return followedBy(root, {bodies, bodies->allBodies().front()});
    Zo::ObjectPath path;
    for (const auto& entity : component->meshBodies()->children())
        if (dynamic_cast<const ZaMesh::MREP::IMeshBody*>(entity.get()) && entity->parent())
            path = followedBy(root, {entity->parent(), entity.get()});
    return path;
}

/// The path of the body that the commands work on: the first selected solid body, else the last selection that leads
/// to a mesh body, else a body of the first selected occurrence's component, or, with nothing selected, of the root
/// component. Empty when there is none.
Zo::ObjectPath selectedBodyPath(Zo::Asset& asset) {
    const auto& selections = Zu::ActiveAssetUtils::selectionSet().selections();
    Zo::ObjectPath root;
    if (selections.empty()) {
        const Zo::Comp::ComponentAssetAdapter adapter(asset);
        if (adapter.rootComponentInstance() && adapter.rootComponent())
            root = {adapter.rootComponentInstance(), adapter.rootComponent()};
    }
    for (const auto& selection : selections)
        if (const auto* body = dynamic_cast<const Zo::BREP::BodySelection*>(selection.get()))
            return body->logicalPath();
    Zo::ObjectPath path;
    for (const auto& selection : selections)
        if (const auto* logical = dynamic_cast<const Zo::LogicalSelection*>(selection.get());
            logical && Zo::Comp::nearestWithinComponent<ZaMesh::MREP::IMeshBody>(logical->logicalPath()))
            path = logical->logicalPath();
    if (!path.empty())
        return path;
    for (const auto& selection : selections) {
        if (const auto* occurrence = dynamic_cast<const Zo::Comp::ComponentInstanceSelection*>(selection.get())) {
            root = occurrence->logicalPath();
            if (const auto* instance = dynamic_cast<const Zo::Comp::ComponentInstance*>(root.leaf()))
                root.push(instance->targetComponent());
            break;
        }
    }
    return bodyOfComponent(root);
}

/// The model of the selected body, or the failure that tells the user why there is none.
struct SelectedModel {
    Zo::StrongRef<VolFieldModel> model;
    std::optional<TextCommandResult> failure;
};

SelectedModel findSelectedVolFieldModel() {
    Zo::Asset* asset = Zu::ActiveAssetUtils::getActiveAsset();
    const Zo::ObjectPath path = asset ? selectedBodyPath(*asset) : Zo::ObjectPath();
    if (path.empty())
        return {nullptr, failure(L"No body selected!")};
    if (!path.nearest<Za::BrevantComponent>())
        return {nullptr, failure(L"No Component?")};
    Zo::Entity* leaf = path.leaf();
    if (!dynamic_cast<Zo::BREP::Body*>(leaf) && !dynamic_cast<ZaMesh::MREP::IMeshBody*>(leaf))
        return {nullptr, failure(L"No Body selected?")};
    Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(leaf);
    if (!model)
        return {nullptr, failure(L"Failed to find model.")};
    return {model, std::nullopt};
}

/// What both commands do before their sub-command: they need a parameter, and the model of the selected body. The
/// model is looked for first, so that without one a wrong sub-command reports the missing model.
class VolumetricCommand : public Zo::TextCommand {
public:
    VolumetricCommand(std::wstring name, std::wstring description)
        : TextCommand(L"Volumetric", std::move(name), std::move(description)) {}

    TextCommandResult execute(const Zo::TextCommandParameters& parameters) final {
        if (parameters.parameters() == 0)
            return failure(L"Needs one or more parameter.");
        SelectedModel selected = findSelectedVolFieldModel();
        if (selected.failure)
            return *selected.failure;
        return onModel(*selected.model, parameters);
    }

protected:
    /// `parameters` has one at least.
    virtual TextCommandResult onModel(VolFieldModel& model, const Zo::TextCommandParameters& parameters) = 0;
};

class TextCmdVolumetricControl final : public VolumetricCommand {
public:
    TextCmdVolumetricControl() : VolumetricCommand(L"Control", L"Control a Volumetric Model.") {}

private:
    TextCommandResult onModel(VolFieldModel& model, const Zo::TextCommandParameters& parameters) override {
        if (parameters[0] != L"setResolution")
            return failure(L"Unknown param.");
        if (parameters.parameters() == 1)
            return failure(L"Not enough parameters. Usage: Volumetric.Control setResolution 64");
        // One undo step: "TextCommand: Set Volumetric Model preview resolution".
        Zo::Transaction transaction(model.asset()->history());
        VolFieldModel::RenderingOptions options = model.getRenderingOptions();
        options.volumeRes = parameters.parameterAsInt(1);
        model.setRenderingOptions(options);
        transaction.commit();
        return {TextCommandResult::eSuccess, L"Done."};
    }
};

class TextCmdVolumetricQuery final : public VolumetricCommand {
public:
    TextCmdVolumetricQuery() : VolumetricCommand(L"Query", L"Queries a Volumetric Model.") {}

private:
    TextCommandResult onModel(VolFieldModel& model, const Zo::TextCommandParameters& parameters) override {
        if (parameters[0] != L"getResolution")
            return failure(L"Unknown param.");
        return {TextCommandResult::eSuccess, std::to_wstring(model.getRenderingOptions().volumeRes)};
    }
};

// Known to the host's text-command line from load to unload, in this order.
const Zo::TextCommandSubjectArea area(L"Volumetric", L"Commands for Volumetric Models");
TextCmdVolumetricControl control;
TextCmdVolumetricQuery query;

} // namespace
} // namespace ZaVF::VolFieldTextCommands
