#pragma once

// The operations on whole levels: copy one over another, swap two, move one to another place
// (the levels between shift by one), clear one.
enum class LevelOpKind { Copy, Swap, Move, Clear };
