#!/usr/bin/env bash
# The tree check (scripts/check-flow) passes the tree as it is and stops each form the
# compiler cannot see, planted in a copy of the tree.
#   check_flow_test.sh CHECK_FLOW SOURCE_DIR
set -euo pipefail
check=$1 src=$2/src
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

if ! bash "$check" "$src" >"$work/tree.log" 2>&1; then
  echo "FAIL: the tree itself does not pass:"; cat "$work/tree.log"
  failures=$((failures + 1))
fi

# One copy of the tree: each plant changes one file of it, which the next one puts back as
# the tree has it (or takes away, if the tree has none).
cp -r "$src" "$work/src"
changed=
fresh() {  # fresh FILE: the copy as the tree is, FILE about to change
  if [ -f "$src/$changed" ]; then cp "$src/$changed" "$work/src/$changed"; elif [ -n "$changed" ]; then rm -f "$work/src/$changed"; fi
  changed=$1
}

# plant NAME FILE EXPECTED CODE: CODE appended to FILE of a fresh copy; the check must fail
# with EXPECTED naming that file.
plant() {
  local name=$1 file=$2 expected=$3 code=$4
  fresh "$file"
  printf '\n%s\n' "$code" >>"$work/src/$file"
  if bash "$check" "$work/src" >"$work/$name.log" 2>&1; then
    echo "FAIL: $name passes the check"; failures=$((failures + 1)); return
  fi
  if ! grep -F "$expected" "$work/$name.log" | grep -qF "$file"; then
    echo "FAIL: $name is not reported as '$expected' in $file:"; cat "$work/$name.log"
    failures=$((failures + 1)); return
  fi
  echo "ok: $name"
}

# guard NAME FILE CODE: CODE appended to FILE of a fresh copy; the check must report nothing
# in that file.
guard() {
  local name=$1 file=$2 code=$3
  fresh "$file"
  printf '\n%s\n' "$code" >>"$work/src/$file"
  bash "$check" "$work/src" >"$work/$name.log" 2>&1 || true
  if grep -qF "$file" "$work/$name.log"; then
    echo "FAIL: $name is reported:"; grep -F "$file" "$work/$name.log"
    failures=$((failures + 1)); return
  fi
  echo "ok: $name"
}

plant CastoDelNome mediawindows/FrmMediateche.cpp "silenced" '
namespace vek {
void Piantato(const OspiteDelMedia::Lettura& lettura) {
    bool ok(lettura.Pompa(PompaDelMedio::SafeDoEvents));
    (void)ok;
}
}  // namespace vek'
plant CastoDellaChiamata atlases/FrmAtlanteStandard.cpp "silenced" '
namespace vek {
void Piantato() { static_cast<void>(SafeDoEvents(1)); }
}  // namespace vek'
plant CastoAllaVoid shell/frmFinestraHelp.cpp "silenced" '
namespace vek {
void Piantato() { (void)SafeDoEvents(1); }
}  // namespace vek'
plant Ignorato startup/FrmSiglaIniziale.cpp "silenced" '
namespace vek {
void Piantato() { std::ignore = SafeDoEvents(1); }
}  // namespace vek'
plant ForseInutile articles/CLemmaMedia.cpp "silenced" '
namespace vek {
void Piantato() { [[maybe_unused]] const Avanti avanti = SafeDoEvents(1); }
}  // namespace vek'
plant PassaggioDelToolkit mediawindows/ModOggetti.cpp "outside the pumps" '
namespace vek {
Avanti Piantato() {
    forms::DoEvents();
    return true;
}
}  // namespace vek'
plant PompaNelLettore media/SonoroZEL2001.cpp "outside its host" '
namespace vek {
Avanti Piantato() { return SafeDoEvents(1); }
}  // namespace vek'
# A pass of the toolkit's loop taken by hand, in a function that answers nothing.
plant AttesaDellInput startup/CCDRom.cpp "outside the pumps" '
namespace vek {
void Piantato() { forms::Application::Get().WaitInput(10); }
}  // namespace vek'
plant OrologioSpostato startup/CCDRom.cpp "outside the pumps" '
namespace vek {
void Piantato(forms::Application& app) { app.AdvanceClock(100); }
}  // namespace vek'
# A road reached by name, its answer left in the Variant; and a name the check cannot follow.
plant StradaPerNome windows/ModFinestre.cpp "a road reached by name" '
namespace vek {
void Piantato(forms::Form& finestra) { finestra.ControlByName("MediaZEL").CallMethod("SpegniMediaAttivoSulCD"); }
}  // namespace vek'
plant StradaPerCallByName search/FrmFinestraRicercaGenerica.cpp "a road reached by name" '
namespace vek {
void Piantato() {
    forms::CallByName(FrmAtlanteStandard::Instance(), "VaiAlCodice", forms::CallType::Method,
                      {forms::Variant(std::int64_t{3})});
}
}  // namespace vek'
plant NomeNonSeguito common/CFormLevel.cpp "cannot follow" '
namespace vek {
void Piantato(forms::Form& finestra, const std::string& nome) { forms::CallByName(finestra, nome, forms::CallType::Method); }
}  // namespace vek'
# A modal form's loop is a pass: shown by hand rather than through the pump that answers
# (MostraModale), its caller touches windows after it unseen.
plant MostraModaleAMano startup/FrmInsCD.cpp "outside the pumps" '
namespace vek {
void Piantato(forms::Form& finestra) {
    finestra.ShowModal();
    finestra.Refresh();
}
}  // namespace vek'
plant MostraConModaleSi shell/FrmMenu2002.cpp "outside the pumps" '
namespace vek {
void Piantato(forms::Form& finestra) {
    finestra.Show(forms::Modal::Yes);
    finestra.Refresh();
}
}  // namespace vek'
# A modal loop reached through its address, where no call names it: a pointer to the member,
# or a std::bind kept in a std::function; the caller touches a window after it unseen.
plant MostraModaleDaPuntatore startup/FrmInsCD.cpp "outside the pumps" '
namespace vek {
void Piantato(forms::Form& finestra) {
    int (forms::Form::*mostra)(forms::Form*) = &forms::Form::ShowModal;
    if ((finestra.*mostra)(nullptr) == 0) finestra.Refresh();
}
}  // namespace vek'
plant MostraModaleLegata windows/ModFinestre.cpp "outside the pumps" '
namespace vek {
void Piantato(forms::Form& finestra) {
    const std::function<int()> mostra = std::bind(&forms::Form::ShowModal, &finestra, nullptr);
    if (mostra() == 0) finestra.Refresh();
}
}  // namespace vek'
# A form that is no question made one, so that its loop holds what the windows below it run.
plant DomandaCheNonLoE startup/FrmInsCD.cpp "a question that is none" '
namespace vek {
class FrmPiantata : public forms::QuestionForm {
public:
    FrmPiantata() : forms::QuestionForm("FrmPiantata") {}
};
}  // namespace vek'
# A wait window made the pumps' guard, so that its loop runs the reader's deferred work below it.
plant GuardiaCheNonLoE startup/FrmInsCD.cpp "the pumps' guard" '
namespace vek {
class FrmAttesaPiantata : public forms::PumpGuardForm {
public:
    FrmAttesaPiantata() : forms::PumpGuardForm("FrmAttesaPiantata") {}
};
}  // namespace vek'
# A road read by name as a property: GetMember runs the method of that name, its answer
# dropped in the Variant; and a read whose name the check cannot follow.
plant StradaLettaPerNome windows/ModFinestre.cpp "a road reached by name" '
namespace vek {
void Piantato(forms::Form& finestra) { finestra.ControlByName("MediaZEL").GetMember("SpegniMediaAttivoSulCD"); }
}  // namespace vek'
plant LetturaNonSeguita common/PaginaHelp.cpp "cannot follow" '
namespace vek {
void Piantato(forms::Form& finestra, const std::string& nome) { finestra.GetMember(nome); }
}  // namespace vek'
# The forms of the same things the check lets through: the pump's modal show, a question
# that waits for the reader (no pass), a form shown without a loop, a property read by name.
guard ModaleCheRisponde startup/FrmInsCD.cpp '
namespace vek {
Avanti Piantato(forms::Form& finestra) {
    if (!MostraModale(finestra)) return false;
    FrmFinestraCreditsNascosti::Instance().ShowQuestion();
    finestra.Show();
    finestra.Show(forms::Modal::No);
    return forms::CLng(finestra.GetMember("ScaleMode")) == 1;
}
}  // namespace vek'

if [ $failures -gt 0 ]; then
  echo "$failures planted form(s) not stopped"
  exit 1
fi
