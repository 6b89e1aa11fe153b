#pragma once

namespace Zo {

/// What a change of an entity was. A subclass carries the details that some changes come with.
class DataChange {
public:
    /// The kind of a transaction, as the changed entities and their observers are told. Tested bit by bit.
    enum ETransact : unsigned {
        eRecorded = 1,   ///< a change that undo can take back
        eNotifyOnly = 2, ///< nothing persisted changed; observers only redraw
        eUndoRedo = 4,   ///< undo or redo restored the entities
        ePreview = 8,    ///< a preview, taken back when it is cancelled or the next request starts
    };

    /// What changed, bit by bit. A change that does not say, and a member set outside any change scope, count as
    /// properties.
    enum EChangeType : unsigned {
        eNone = 0,
        eProperties = 1,
        eGeometry = 2,
        eAppearance = 4,
        eTransform = 8,
        ePreviewTransform = 16,
        eStructureChange = 32,
    };

    static constexpr bool test(unsigned bits, unsigned kind) { return (bits & kind) != 0; }

    virtual ~DataChange() = default;
};

} // namespace Zo
