// What a feature is told when the timeline rolls it, and how its last compute ended.
#pragma once

namespace Za::DcServer {

/// How the last compute of a feature ended. Stored in designs: the values may not change.
enum EDcComputeStatusEnum : unsigned {
    eDcComputeOk = 0,
    eDcComputeWarning = 1,
    /// The compute reported an error; what it built may be half done.
    eDcComputeFailed = 2,
    /// Never computed: nothing of the feature is in the design, so there is nothing to roll.
    eDcComputeNotComputed = 3,
};

/// One roll of one feature.
struct DcRollContext {
    /// Set when the feature is rolled back, clear when it is rolled forward.
    bool backwards = false;
    /// Set when the feature may have nothing to undo: it was never computed, or its last compute failed part way.
    /// A roll back under this flag takes away what it finds and reports nothing missing.
    bool nothingToUndo = false;
};

} // namespace Za::DcServer
