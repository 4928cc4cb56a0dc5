/*
 * Constant German reply fragments in fixed-size arrays of string views, read-only for the whole
 * run; entries with non-ASCII letters carry the _w suffix from text/windows1252.hpp, matching the
 * Windows-1252 byte texts of the dialog state. Pick and PickIndex in core/services.hpp draw
 * entries by the array's own size. Only the remarks get a mutable copy, through RemarksAtStart,
 * which DialogState uses as its Remarks starting values before partner statements overwrite them.
 */
#pragma once
// The reply phrase tables. Entries are referred to by index; keep the order.
#include <array>
#include <string>
#include <string_view>
#include "text/windows1252.hpp"

namespace fragolin {

inline constexpr std::array<std::string_view, 6> kIntensifiers = {
    "sehr", "ziemlich", "nicht sehr", "ausgesprochen", "ganz besonders", "nicht"};

inline constexpr std::array<std::string_view, 6> kQualities = {
    "gut", "unklar", "unschuldig", "ungewöhnlich"_w, "schwierig", "irgendwie"};

inline constexpr std::array<std::string_view, 11> kAcknowledgements = {
    "Soso.", "Interessant!", "Wie du meinst.", "Was du nicht sagst!",
    "Diese Antwort leuchtet ein.", "Na ja, wenn du das denkst...", "Genau.",
    "Klar.", "Offensichtlich.", "Sehr gut.", "Das merke ich mir."};

// Each entry ends in a comma, a colon or a word that leads into further text, never a full stop.
inline constexpr std::array<std::string_view, 5> kContradictions = {
    "Falsch,", "Ich würde eher sagen:"_w, "Nein,", "Sagen wir lieber:", "Keineswegs, sondern"};

// The first six entries are lowercase and the last three capitalised.
inline constexpr std::array<std::string_view, 9> kModalities = {
    "eventuell", "vielleicht", "möglicherweise"_w, "offenbar", "selbstverständlich"_w,
    "ganz klar", "Aber sicher", "Ja freilich", "Ja, natürlich"_w};

// Its size also sets the size of DialogState::Remarks, so adding or removing an entry changes that
// array too.
inline constexpr std::array<std::string_view, 10> kRemarks = {
    "Das weiß ich selbst am besten."_w, "Erzähle mir mehr davon!"_w,
    "Findest du das besonders klug?", "Sehr witzig, finde ich.", "Das kann jeder sagen!",
    "Das wollte ich auch gerade sagen.", "Das hast du schön gesagt."_w,
    "Da sind wir ja einer Meinung.", "Ist das dein Ernst?", "Stelle mir eine Rechenaufgabe!"};

inline constexpr std::array<std::string_view, 5> kStockAnswers = {
    "Diese Frage kannst du dir schenken",
    "Dies kannst du durch intensives Nachdenken selbst herausbekommen",
    "Das kann ich doch nicht wissen", "Das ist allein dein Problem",
    "Es ist besser, wenn du Sachfragen stellst"};

inline constexpr std::array<std::string_view, 5> kUncertainties = {
    "Es ist ungewiss", "Ich weiß noch nicht"_w, "Noch keine Ahnung", "Ich überlege noch"_w,
    "Nur Gott allein weiß"_w};

inline constexpr std::array<std::string_view, 5> kAdverbs = {
    "tatsächlich"_w, "offensichtlich", "in der Regel", "anscheinend", "trotz alledem"};

inline constexpr std::array<std::string_view, 5> kReasonOpeners = {
    "Denk an", "Es geht um", "Zum Beispiel", "Das liegt an", "Bestimmt wegen"};

inline constexpr std::array<std::string_view, 5> kWhyWords = {
    "Warum", "Weshalb", "Inwiefern", "Aus welchem Grund", "Wieso um aller Welt"};

inline constexpr std::array<std::string_view, 5> kReactions = {
    "kann jeder sagen", "hört sich gut an"_w, "glaube ich dir nicht", "verstehe ich nicht",
    "hängt mir zum Halse raus"_w};

// Capacities of the bounded tables; a replaced remark is cut to its capacity.
inline constexpr std::size_t kRemarkCapacity = 200;

// Copies each view into an owned string at the same index, so the dialog can replace entries
// without touching the constant table.
inline std::array<std::string, kRemarks.size()> RemarksAtStart() {
    std::array<std::string, kRemarks.size()> remarks;
    for (std::size_t i = 0; i < kRemarks.size(); ++i) remarks[i] = std::string(kRemarks[i]);
    return remarks;
}

}  // namespace fragolin
