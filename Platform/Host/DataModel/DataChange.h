#pragma once

namespace Zo::DataChange {

/// The kind of a transaction, as its observers are told. Tested bit by bit, with `test`.
enum ETransact : unsigned {
    eRecorded = 1,   ///< a change that undo can take back
    eNotifyOnly = 2, ///< nothing persisted changed; observers only redraw
    eUndoRedo = 4,   ///< undo or redo restored the entities
    ePreview = 8,    ///< a preview, taken back when it is cancelled or the next request starts
};

constexpr bool test(unsigned transact, ETransact kind) {
    return (transact & kind) != 0;
}

} // namespace Zo::DataChange
