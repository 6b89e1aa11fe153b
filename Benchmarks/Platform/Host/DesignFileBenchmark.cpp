// Saving and opening a design whose one entity holds a large byte member, and recording an undo step beside it:
// the bytes go to and from the file in bulk, and a step compares them without copying unless they changed.
#include "Platform/Host/Base/Uuid.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/DataModel/Register.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Carries the large payload through saving, opening and undo, next to a small counter that can
// change without it. The members named in initializeMemberSet are the ones handed to the data
// model, under those names. Design places one blob below the root of a fresh asset, and each
// benchmark builds its own design before its timed loop.
class Blob final : public Zo::Persisted<Blob, Zo::Managed::ManagedEntity> {
public:
    static constexpr TypeInfo kType{.name = "Blob", .guid = "7A3C5E91-2B4D-4F68-8A0C-1E3B5D7F9A24"};
    using Persisted::Persisted;
    explicit Blob(Zo::Entity* parent) : Persisted(parent) {}
    void initializeMemberSet(unsigned, Zo::MemberSet* set) {
        addMember(set, "bytes", bytes);
        addMember(set, "count", count);
    }
    std::vector<std::uint8_t> bytes;
    int count = 0;
};

// Constructed at namespace scope, so the type is registered before main starts any benchmark.
const Zo::Register<Blob> registration;
Zo::AssetType benchType("BenchDesign");

struct Design {
    explicit Design(std::size_t bytes) : asset(&benchType) {
        auto root = Zo::Managed::ManagedGroupEntity::make(asset.segment());
        blob = new Blob(root.get());
        blob->bytes.assign(bytes, 0x5a);
        root->addChild(blob);
        asset.setRoot(root);
        // Comes last, so that building the design leaves no steps in the history.
        asset.history().reset();
    }
    Zo::Asset asset;
    Zo::StrongRef<Blob> blob;
};

// Only makes a name, with a random part so that runs side by side do not share a file; the callers
// remove the file.
std::filesystem::path scratchFile() {
    return std::filesystem::temp_directory_path() /
           ("volfield-bench-" + Zo::HStringfromUuid(Zo::UuidGenerator::generateRandomUuid()) + ".vfd");
}

void SaveLargeByteMember(benchmark::State& state) {
    Design design(static_cast<std::size_t>(state.range(0)) << 20);
    const auto path = scratchFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(Zo::DesignFile::save(design.asset, path).isOk());
    std::filesystem::remove(path);
    // Multiplication binds tighter than the shift, so this is (iterations x MiB) << 20: 10
    // iterations of 50 give 524,288,000 bytes.
    state.SetBytesProcessed(state.iterations() * state.range(0) << 20);
}

void OpenLargeByteMember(benchmark::State& state) {
    Design design(static_cast<std::size_t>(state.range(0)) << 20);
    const auto path = scratchFile();
    // Written once, untimed, so the loop measures opening alone.
    Zo::DesignFile::save(design.asset, path);
    for (auto _ : state) {
        Zo::Status status;
        benchmark::DoNotOptimize(Zo::DesignFile::open(path, status));
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * state.range(0) << 20);
}

void UndoStepBesideLargeByteMember(benchmark::State& state) {
    Design design(static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        // The change is created before the counter moves and destroyed at the end of the
        // iteration, so its scope encloses the edit; the bytes stay as they were.
        Zo::EntityChange change(design.blob.get());
        ++design.blob->count;
    }
}

BENCHMARK(SaveLargeByteMember)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenLargeByteMember)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoStepBesideLargeByteMember)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
