// A control array: controls of one kind sharing a name, told apart by Index. Element 0
// is designed; the others are loaded at run time from it (its properties copied, hidden
// until shown) and unloaded again. A wiring function assigns the events of every
// element, present and future, with its index, as the old shared handlers took Index.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Control.h"

namespace vek::forms {

template <class T>
class ControlArray {
public:
    using Wiring = std::function<void(T& element, int index)>;

    // Creates element 0 in `container` (starting the array afresh: a form's Design runs
    // at every load).
    template <class... Args>
    std::shared_ptr<T> Design(Control& container, const std::string& name, Args&&... args) {
        m_items.clear();
        m_name = name;
        auto element = std::make_shared<T>(std::forward<Args>(args)...);
        element->SetName(name);
        element->SetIndex(0);
        container.AddChild(element);
        m_items[0] = element;
        if (m_wiring) m_wiring(*element, 0);
        return element;
    }

    // Loads element `index` as a copy of element 0, hidden. Raises 360 when it exists.
    std::shared_ptr<T> Load(int index) {
        if (m_items.count(index)) throw VbError(360, m_name, "Object already loaded");
        auto first = m_items.find(0);
        if (first == m_items.end() || !first->second->Parent()) {
            throw VbError(340, m_name, "Control array element '0' doesn't exist");
        }
        auto element = std::make_shared<T>();
        element->CopyFrom(*first->second);
        element->SetName(m_name);
        element->SetIndex(index);
        element->SetVisible(false);
        first->second->Parent()->AddChild(element);
        m_items[index] = element;
        if (m_wiring) m_wiring(*element, index);
        return element;
    }

    // Unloads an element loaded at run time (362 for element 0, 340 when missing).
    void Unload(int index) {
        if (index == 0) throw VbError(362, m_name, "Can't unload controls created at design time");
        auto it = m_items.find(index);
        if (it == m_items.end()) throw VbError(340, m_name, "Control array element doesn't exist");
        std::shared_ptr<T> element = it->second;
        m_items.erase(it);
        if (Control* parent = element->Parent()) parent->RemoveChild(*element);
        Application::Get().ReleaseControl(std::move(element));
    }

    T& operator[](int index) const { return *Item(index); }
    std::shared_ptr<T> Item(int index) const {
        auto it = m_items.find(index);
        if (it == m_items.end()) throw VbError(340, m_name, "Control array element doesn't exist");
        return it->second;
    }
    bool Exists(int index) const { return m_items.count(index) != 0; }
    int Count() const { return static_cast<int>(m_items.size()); }
    int LBound() const { return m_items.empty() ? 0 : m_items.begin()->first; }
    int UBound() const { return m_items.empty() ? -1 : m_items.rbegin()->first; }
    std::vector<int> Indexes() const {
        std::vector<int> out;
        for (const auto& [i, e] : m_items) out.push_back(i);
        return out;
    }
    void SetWiring(Wiring wiring) {
        m_wiring = std::move(wiring);
        for (auto& [i, e] : m_items) m_wiring(*e, i);
    }

private:
    std::string m_name;
    std::map<int, std::shared_ptr<T>> m_items;
    Wiring m_wiring;
};

}  // namespace vek::forms
