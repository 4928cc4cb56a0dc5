// Replies to a statement once it is split into words: mirroring "Ich" and "Du"
// sentences, the bot's next question, jokes, "Weil" reasons, remarks and the quiz
// on the nouns the partner mentions. Some of them teach the bot as they go.
#include <string>
#include <string_view>

#include "analysis/person_shift.hpp"
#include "text/text.hpp"
#include "analysis/word_forms.hpp"
#include "engine/answer_file.hpp"
#include "engine/reply_engine.hpp"

namespace fragolin {
namespace {

// The slots first..last, each with one blank in front.
std::string JoinSlots(const TurnState& t, int first, int last) {
    std::string text;
    for (int j = first; j <= last; ++j) {
        text += ' ';
        text += t.Words[j];
    }
    return text;
}

// The statement as split: FirstWord, the further slots (commas joined), ".".
std::string RebuildStatement(const TurnState& t) {
    std::string text = t.FirstWord;
    for (int j = 2; j <= t.WordCount; ++j) {
        if (t.Words[j] != ",") text += ' ';
        text += t.Words[j];
    }
    return text + ".";
}

// A doubt for a negated statement, else a question for the reason.
void AppendDoubtOrWhy(ReplyEngine& e, bool negated) {
    e.Append(negated ? e.Pick(kModalities, 6) : e.Pick(kWhyWords));
}

bool EchoNamedStatement(ReplyEngine& e, TurnState& t) {
    if (!t.NameMentioned) return false;
    if (t.FirstWord == "Ich" || t.FirstWord == "Du") e.Append("Und");
    e.Echo(t, 1, t.WordCount);
    e.Append("!");
    return true;
}

bool AskWhyOneWord(ReplyEngine& e, const TurnState& t) {
    if (t.WordCount != 1 || e.RandomReal() >= 0.2 || t.FirstWord == "Ja") return false;
    std::string_view word = t.FirstWord;
    if (word == "Ich") word = "du";
    else if (word == "Du") word = "ich";
    else if (word == "Nein") word = "nicht";
    e.Append(e.Pick(kWhyWords));
    e.Append(" ");
    e.Append(word);
    e.Append("?");
    return true;
}

bool AskNextListQuestion(ReplyEngine& e, const TurnState& t) {
    DialogState& s = e.s;
    s.QuestionKey = RebuildStatement(t);
    if (s.QuestionList.empty()) return false;
    TakeNextQuestion(s);
    e.Append(e.Pick(kAcknowledgements, 7));
    e.Append("  ");
    e.Append(s.PendingQuestion);
    return true;
}

bool NameTopicAfterColon(ReplyEngine& e, const TurnState& t) {
    if (t.LastChar != ':') return false;
    e.Append(e.s.TopicArticle);
    e.Append(" ");
    e.Append(e.s.TopicNoun);
    return true;
}

bool AskForQuestionMark(ReplyEngine& e, const TurnState& t) {
    if (t.FirstWord != "Wie" && t.FirstWord != "Was" && t.FirstWord != "Warum") return false;
    e.Append("Wenn du mir eine Frage stellst, musst du mit Fragezeichen schließen."_w);
    return true;
}

bool RefuseLongStatement(ReplyEngine& e, const TurnState& t) {
    if (t.InputLength <= 200) return false;
    e.Append("too much information!");
    return true;
}

// "Ich ..." comes back as a question or a guess about the partner.
bool MirrorIchStatement(ReplyEngine& e, TurnState& t) {
    if (t.FirstWord != "Ich" || t.WordCount <= 1) return false;
    SwapPronouns(t);
    ShiftPerson(t);
    if (EndsWith(t.SecondWord, "e")) {
        VerbToSecondPerson(t.SecondWord);
        AppendDoubtOrWhy(e, t.Negated);
        e.Append(" ");
        e.Append(t.SecondWord);
        e.Append(" du");
        if (t.Negated) e.Append(" doch");
        e.Echo(t, 3, t.WordCount);
        e.Append("?");
    } else if (t.SecondWord == "bin") {
        e.Append("Du bist ");
        e.Append(e.Pick(kModalities, 6));
        e.Echo(t, 3, t.WordCount);
        e.Append(".");
        e.s.PartnerDescription = e.s.Answer;
    } else {
        e.Append("Ich auch");
        if (t.Negated) e.Append(" nicht");
        e.Append("...");
    }
    return true;
}

// "Du ...t ..." is turned on the bot; "Du bist ..." changes how it introduces itself.
bool MirrorDuStatement(ReplyEngine& e, TurnState& t) {
    if (t.FirstWord != "Du" || t.WordCount <= 1 || !EndsWith(t.SecondWord, "t")) return false;
    ShiftPerson(t);
    SwapPronouns(t);
    if (t.SecondWord == "bist") {
        e.Append("Du meinst also, ich sei");
        e.Echo(t, 3, t.WordCount);
        e.Append("?!");
        e.s.SelfIntroduction = "Ich bin" + JoinSlots(t, 3, t.WordCount) + ".";
        return true;
    }
    AppendDoubtOrWhy(e, t.Negated);
    if (EndsWith(t.SecondWord, "st") || EndsWith(t.SecondWord, "ßt"_w)) VerbToFirstPerson(t.SecondWord);
    e.Append(" ");
    e.Append(t.SecondWord);
    e.Append(" ich");
    if (t.Negated) e.Append(" trotzdem");
    e.Echo(t, 3, t.WordCount);
    e.Append("?");
    return true;
}

// An article before the last word, and that word in lower case.
bool CorrectLowerCaseNoun(ReplyEngine& e, const TurnState& t) {
    if (t.WordCount <= 1 || t.NounPos != 0) return false;
    const std::string& before = t.Words[t.WordCount - 1];
    if (!IsArticle(before) || before == "das") return false;
    e.Append(t.Words[t.WordCount]);
    e.Append(" schreibt man groß!"_w);
    return true;
}

bool AnswerJoke(ReplyEngine& e, const TurnState& t) {
    if (t.NounPos == 0 || t.Words[t.NounPos] != "Witz") return false;
    e.Append(e.Pick(kModalities));
    e.Append(" müsste jetzt ein Witz kommen, mir fällt aber keiner ein."_w);
    return true;
}

// "Weil du ..." is questioned; any other reason becomes a question for later.
bool AnswerReason(ReplyEngine& e, TurnState& t) {
    if (t.FirstWord != "Weil" || t.WordCount < 3 || t.WordCount > 7) return false;
    std::string verb = t.Words[t.WordCount];
    SwapPronouns(t);
    if (t.SecondWord == "du") {
        VerbToFirstPerson(verb);
        e.Append("Wieso ");
        e.Append(verb);
        e.Append(" ich");
        e.Echo(t, 3, t.WordCount - 1);
        e.Append("?");
        return true;
    }
    e.Append(e.Pick(kAcknowledgements));
    e.Append("  ");
    if (t.Words[2] == "ich") {
        t.Words.Set(2, "du");
        VerbToSecondPerson(verb);
    }
    std::string question = verb + JoinSlots(t, 2, t.WordCount - 1) + "?";
    question[0] = UpperAZ(question[0]);
    AddQuestion(e.s, std::move(question));
    return true;
}

// A remark from the table; the partner's statement takes its place for later.
bool MakeRemark(ReplyEngine& e) {
    if (e.RandomReal() >= 0.4) return false;
    DialogState& s = e.s;
    const std::size_t i = PickIndex(e.services.random, s.Remarks);
    e.Append(s.Remarks[i]);
    s.Remarks[i] = s.QuestionKey.substr(0, kRemarkCapacity);
    return true;
}

// The statement's noun becomes the topic; a stored question about it, or the
// last stored one, quizzes the partner.
bool QuizOnTopic(ReplyEngine& e, TurnState& t) {
    if (t.WordCount <= 1) return false;
    DialogState& s = e.s;
    if (t.NounPos == 0) t.NounPos = 1;
    const std::string& word = t.Words[t.NounPos];
    if (word.size() <= 2) return true;
    s.TopicNoun = word;
    FoundQuestion stored = e.answers.FindQuestionAbout(word);
    if (stored.found) {
        e.Append(stored.question);
        s.PendingQuestion = stored.answer;
        return true;
    }
    s.PendingQuestion = stored.answer;
    s.QuestionKey = stored.lastQuestion;
    if (e.RandomReal() > 0.2) {
        e.Append(stored.lastQuestion);
        return true;
    }
    s.PendingQuestion.clear();
    SwapPronouns(t);
    e.Append(t.Words[t.NounPos]);
    e.Append(" - das ");
    e.Append(e.Pick(kReactions));
    e.Append("!");
    return true;
}

}  // namespace

bool ReplyEngine::AnswerStatementWords(TurnState& t) {
    if (EchoNamedStatement(*this, t)) return CompletedBy("Name im Satz");
    if (AskWhyOneWord(*this, t)) return CompletedBy("Warum bei einem Wort");
    if (AskNextListQuestion(*this, t)) return CompletedBy("Nächste Frage"_w);
    if (NameTopicAfterColon(*this, t)) return CompletedBy("Thema nach Doppelpunkt");
    if (AskForQuestionMark(*this, t)) return CompletedBy("Fragezeichen fehlt");
    if (RefuseLongStatement(*this, t)) return CompletedBy("Zu lang");
    if (MirrorIchStatement(*this, t)) return CompletedBy("Ich-Satz");
    if (MirrorDuStatement(*this, t)) return CompletedBy("Du-Satz");
    if (CorrectLowerCaseNoun(*this, t)) return CompletedBy("Kleingeschriebenes Nomen");
    if (AnswerJoke(*this, t)) return CompletedBy("Witz");
    if (AnswerReason(*this, t)) return CompletedBy("Weil");
    if (MakeRemark(*this)) return CompletedBy("Bemerkung");
    if (QuizOnTopic(*this, t)) return CompletedBy("Quiz zum Thema");
    Append("Stelle mir bitte eine Frage.");
    return CompletedBy("Bitte um eine Frage");
}

}  // namespace fragolin
