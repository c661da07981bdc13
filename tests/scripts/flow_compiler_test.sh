#!/usr/bin/env bash
# The compiler refuses every form that would drop the answer of a road that ran the loop.
# Each planted snippet is compiled as the program's own code is (the same compiler and the
# flags of src/); each must fail, naming the planted line, and a control snippet that checks
# every answer must build.
#   flow_compiler_test.sh CXX SOURCE_DIR COMPILE_COMMANDS
set -euo pipefail
cxx=$1 src=$2/src commands=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Werror=unused-result -Werror=unused-variable
       -Werror=unused-but-set-variable -I"$src")

# The flags hold for every file of the program, not only for the media players.
missing=$(python3 - "$commands" "$src" <<'PY'
import json, sys
commands, src = sys.argv[1], sys.argv[2]
for entry in json.load(open(commands)):
    f = entry["file"]
    if not f.startswith(src + "/"):
        continue
    line = entry.get("command") or " ".join(entry.get("arguments", []))
    for flag in ("-Werror=unused-result", "-Werror=unused-variable", "-Werror=unused-but-set-variable"):
        if flag not in line:
            print(f, flag)
PY
)
if [ -n "$missing" ]; then
  echo "FAIL: files of src/ built without the flags:"; echo "$missing" | head -20
  failures=$((failures + 1))
fi

prelude='#include "common/Avanti.h"
#include "common/FailureProtocol.h"
#include "common/ModDoEvents.h"
#include "common/OspiteDelMedia.h"
#include "platform/forms/Form.h"
#include <functional>
namespace vek {
struct Finestra { Avanti Mostra(); };
Avanti Strada();
Flow Cammino();
'
# planted NAME BODY: BODY must not build, and the error must fall on its "PLANTED" line.
planted() {
  local name=$1 body=$2 file="$work/$1.cpp"
  printf '%s\n%s\n}  // namespace vek\n' "$prelude" "$body" >"$file"
  local line
  line=$(grep -n "PLANTED" "$file" | head -1 | cut -d: -f1)
  if "$cxx" "${flags[@]}" "$file" >"$work/$name.log" 2>&1; then
    echo "FAIL: $name builds"; failures=$((failures + 1)); return
  fi
  if ! grep -qE "$name\\.cpp:$line:" "$work/$name.log"; then
    echo "FAIL: $name fails elsewhere than on its planted line:"; head -5 "$work/$name.log"
    failures=$((failures + 1)); return
  fi
  echo "ok: $name"
}

# The control: every answer asked, the same headers: it builds.
printf '%s\n%s\n}  // namespace vek\n' "$prelude" '
Flow Controllo(const OspiteDelMedia::Lettura& lettura, Finestra& f, Avanti (Finestra::*membro)()) {
    if (!lettura.Pompa(PompaDelMedio::SafeDoEvents)) return Flow::Exit;
    const Avanti avanti = SafeDoEvents(1);
    if (!avanti) return Flow::Exit;
    auto lambda = [] { return SafeDoEvents(1); };
    std::function<Avanti()> funzione = Strada;
    if (!lambda() || !funzione() || !(f.*membro)()) return Flow::Exit;
    if (lettura.Passo(PompaDelMedio::DoEvents)() == Flow::Exit) return Flow::Exit;
    if (Cammino() == Flow::Exit) return Flow::Exit;
    RunStep("Controllo", [] {});
    return RunSteps("Controllo", {[] { return SafeDoEvents(1); }, [&] { return f.Mostra(); }});
}' >"$work/controllo.cpp"
if ! "$cxx" "${flags[@]}" "$work/controllo.cpp" >"$work/controllo.log" 2>&1; then
  echo "FAIL: the control does not build:"; head -20 "$work/controllo.log"
  failures=$((failures + 1))
fi

planted PompaLettaInUnBoolMaiLetto '
void F(const OspiteDelMedia::Lettura& lettura) {
    bool ok(lettura.Pompa(PompaDelMedio::SafeDoEvents));  // PLANTED
}'
planted PompaInUnBoolPerCopia '
void F(const OspiteDelMedia::Lettura& lettura) {
    bool ok = lettura.Pompa(PompaDelMedio::SafeDoEvents);  // PLANTED
    if (!ok) return;
}'
planted RispostaTenutaMaiLetta '
void F() {
    Avanti avanti = SafeDoEvents(1);  // PLANTED
}'
planted RispostaSoloAssegnata '
void F() {
    bool ok = true;  // PLANTED
    ok = static_cast<bool>(SafeDoEvents(1));
}'
planted PompaScartata '
void F() {
    SafeDoEvents(1);  // PLANTED
}'
planted LambdaScartata '
void F() {
    auto strada = [] { return SafeDoEvents(1); };
    strada();  // PLANTED
}'
planted FunzioneScartata '
void F() {
    std::function<Avanti()> strada = Strada;
    strada();  // PLANTED
}'
planted MembroScartato '
void F(Finestra& f, Avanti (Finestra::*membro)()) {
    (f.*membro)();  // PLANTED
}'
planted PassoScartato '
void F(const OspiteDelMedia::Lettura& lettura) {
    lettura.Passo(PompaDelMedio::SafeDoEvents)();  // PLANTED
}'
planted PassoCheRendeUnBool '
Flow F(const OspiteDelMedia::Lettura& lettura) {
    return RunSteps("F", {[&] { return static_cast<bool>(lettura.Pompa(PompaDelMedio::SafeDoEvents)); }});  // PLANTED
}'
planted FlussoScartato '
void F() {
    Cammino();  // PLANTED
}'
planted FlussoDiUnaLambdaScartato '
void F() {
    auto passo = [] { return Prosegue(SafeDoEvents(1)); };
    passo();  // PLANTED
}'
planted RispostaDaUnNumero '
Avanti F() {
    return 1;  // PLANTED
}'
# Only a form that asks the reader and waits (a QuestionForm) is shown as a question.
planted DomandaSuUnaFinestraQualsiasi '
int F(forms::Form& finestra) {
    return finestra.ShowQuestion();  // PLANTED
}'
# Every modal form holds the work below it: nothing outside the forms layer clears the hold or
# lets a timer below through, and no form but the pumps' guard runs that work in its loop.
planted TrattenutaToltaDaFuori '
void F(forms::Form& attesa) {
    attesa.SetHoldsWorkBelow(false);  // PLANTED
}'
planted TrattenutaToltaDallaFinestra '
class FrmAttesaPiantata : public forms::Form {
public:
    FrmAttesaPiantata() : forms::Form("FrmAttesaPiantata") { m_runs_work_below = true; }  // PLANTED
};'
planted TimerLasciatoPassareDaFuori '
void F(forms::Form& attesa, const forms::Timer* link) {
    attesa.LetThrough({link});  // PLANTED
}'
planted TimerLasciatoPassareDaUnAltraFinestra '
class FrmPiantata : public forms::Form {
public:
    FrmPiantata() : forms::Form("FrmPiantata") {}
    void Lascia(forms::Form& attesa, const forms::Timer* link) { attesa.LetThrough({link}); }  // PLANTED
};'
planted GuardiaDerivata '
}  // namespace vek
#include "common/FrmSafeDoEvents.h"
namespace vek {
class FrmAttesaPiantata : public FrmSafeDoEvents {};  // PLANTED'
# A question is one of the question classes themselves: none is derived in another file, where
# the tree check on the name QuestionForm would not see it.
planted DomandaDerivataDalMessaggio '
}  // namespace vek
#include "common/FrmMessaggio.h"
namespace vek {
class FrmDomandaPiantata : public FrmMessaggio {};  // PLANTED'
planted DomandaDerivataDalBox '
}  // namespace vek
#include "platform/forms/MessageBox.h"
namespace vek {
class FrmDomandaPiantata : public forms::MessageBoxForm {};  // PLANTED'
planted DomandaDerivataDaiCrediti '
}  // namespace vek
#include "update/FrmFinestraCreditsNascosti.h"
namespace vek {
class FrmDomandaPiantata : public FrmFinestraCreditsNascosti {};  // PLANTED'

if [ $failures -gt 0 ]; then
  echo "$failures planted form(s) not stopped"
  exit 1
fi
