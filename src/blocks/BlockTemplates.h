#pragma once

class Resources;

// The answer row and its cell, shared by the grid's answer list and the collection's word lists.
namespace BlockTemplates {
// The answer row; it makes its cells from "AnswerCell".
inline constexpr const char* kAnswerRow = "AnswerCellRoot";
inline constexpr const char* kAnswerCell = "AnswerCell";
} // namespace BlockTemplates

// Registers the answer row and the answer cell.
void RegisterBlockTemplates(Resources& resources);
