#pragma once
// Everything that lives for the whole dialog. Texts are Windows-1252 byte strings.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/phrases.hpp"

namespace fragolin {

using Text = std::string;
using TextList = std::vector<Text>;

struct DialogState {
    Text InputLine;
    Text Answer;
    Text BotName = "Fragolin";
    Text PartnerName;
    Text PartnerPrefix;
    Text BotPrefix;
    Text SelfIntroduction = "Ich bin Fragolin, Konrads intelligentes Programm.";
    Text PartnerDescription = "Du bist mein Dialogpartner.";
    Text TranscriptFile;
    // Set when this dialog created its transcript file: the file names no earlier partner.
    bool TranscriptIsNew = false;
    Text QuestionListFile = "plaudo.frg";
    // The questions the program will ask. Changed only through TakeNextQuestion and
    // AddQuestion, which count what they did, so that a save knows what changed without
    // comparing the lists.
    TextList QuestionList;
    uint64_t QuestionsTaken = 0;
    uint64_t QuestionsAdded = 0;
    TextList RecentInputs;   // newest first, at most 20
    TextList RecentAnswers;  // newest first, at most 10
    Text PendingQuestion;
    Text QuestionKey;
    int32_t QuestionCount = 0;
    int32_t AnswerCount = 0;
    int32_t IntroCount = 1;
    int32_t EuroCount = 1;
    uint8_t HumanScore = 0;
    uint8_t MachineScore = 0;
    uint8_t RepeatCount = 0;
    Text MisspeltWord;
    Text CorrectWord;
    bool VerdictRequested = false;
    bool AnswerRepeated = false;
    bool EndDialog = false;
    bool ArticleRequest = false;
    bool WeatherRequest = false;
    bool TodayTold = true;
    bool TomorrowTold = true;
    bool WhenByDay = false;
    Text TopicArticle = "das";
    Text TopicNoun = "Programm";
    Text CurrentNoun;
    Text LastNoun = "Niemand";
    Text PreviousNoun = "Fragolin";
    Text LastUnit = "Pfund";
    // The remarks start as the built-in table; the partner's statements replace
    // entries that have been said, for the rest of the run.
    std::array<Text, kRemarks.size()> Remarks = RemarksAtStart();
};

// A dialog state with its initial values for the given partner.
inline DialogState NewDialogState(std::string_view partnerName) {
    DialogState s;
    s.PartnerName = Text(partnerName);
    s.PartnerPrefix = s.PartnerName + ": ";
    s.BotPrefix = s.BotName + ": ";
    s.TranscriptFile = s.PartnerName + ".txt";
    s.PreviousNoun = s.BotName;
    return s;
}

// The first question of the list (which must not be empty) becomes the pending one.
inline void TakeNextQuestion(DialogState& s) {
    s.PendingQuestion = std::move(s.QuestionList.front());
    s.QuestionList.erase(s.QuestionList.begin());
    ++s.QuestionsTaken;
}

// A question the program may ask later, at the end of the list.
inline void AddQuestion(DialogState& s, Text question) {
    s.QuestionList.push_back(std::move(question));
    ++s.QuestionsAdded;
}

// The only way a rule writes its reply.
inline void AppendAnswer(DialogState& s, std::string_view text) { s.Answer += text; }

}  // namespace fragolin
