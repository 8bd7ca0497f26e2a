#pragma once

#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXSectionedTable.h"
#include "platform/Label.h"
#include "services/ServiceFailure.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

// A sectioned table whose rows come whole in one answer and load again when the user pulls the
// table down: the talent ranking, all grades, the black list, a takeaway page. Use GXRefreshTable<Row>,
// which holds the rows; this part keeps the loading.
//
// - one load at a time: a pull-down (or refresh()) while a load runs starts nothing and ends with
//   that load; load() overtakes a running load, whose answer is then dropped;
// - a pull-down loads after pullDownDelay() (0: at once);
// - a failed load keeps what the table shows; a transport failure (network, HTTP status) shows
//   GXTipView::tipNetworkFail() unless the screen shows its own failure view (setSilentOnFailure);
//   a refusal says nothing; the failure reaches the onLoaded hook as it came;
// - the blank label (blankText()) shows over the table while it has no rows, once a load answered;
// - every running load shows the progress indicator once (setShowsProgress(false) for none);
// - the table goes with its screen; an answer for a table that is gone reaches nobody.
class GXRefreshTableBase : public GXSectionedTable {
    Q_OBJECT
public:
    explicit GXRefreshTableBase(const QRectF& frame,
                                pf::TableView::Style style = pf::TableView::Style::Plain);
    ~GXRefreshTableBase() override;

    // The pull list around the table (its pull-down header) and the label of the empty list.
    GXPullRefreshTableView* tableView() const { return pullList(); }
    pf::Label* labBlank() const { return _labBlank; }

    // Options.
    QString blankText() const { return _blankText; }
    void setBlankText(const QString& text);
    void setShowsProgress(bool shows) { _showsProgress = shows; }
    // A failed load says nothing, not even a transport failure's toast (the screen shows its own
    // failure view from the onLoaded hook).
    void setSilentOnFailure(bool silent) { _silentOnFailure = silent; }
    // A pull-down loads this long after the pull (seconds).
    double pullDownDelay() const { return _pullDownDelay; }
    void setPullDownDelay(double seconds) { _pullDownDelay = seconds; }
    // Whether a load may start now (signed in, online); a load it refuses starts nothing.
    void setCanLoad(std::function<bool()> canLoad) { _canLoad = std::move(canLoad); }
    // Called after every answer that was not dropped, with the rows updated (or kept).
    void setOnLoaded(std::function<void(const ServiceFailure&)> onLoaded) { _onLoaded = std::move(onLoaded); }

    // Loads the rows, overtaking a load that runs.
    void load();
    // Loads the rows unless a load runs (what a pull-down does); false when nothing starts.
    bool refresh();
    // The user pulled the table down: refresh() after the pull-down delay.
    void pullDown();
    bool isLoading() const { return _running != 0; }
    // Whether a load answered since the table was made (the blank label waits for it).
    bool hasAnswered() const { return _answered; }
    // The loads of this table that show the progress indicator now.
    int progressShown() const { return _progressShown; }

    virtual int rowCount() const = 0;
    // Shows the rows again and the blank label for them.
    void reloadRows();

    void layoutSubviews() override;

protected:
    // Calls the screen's loader; its answer goes to answered() with the same seq.
    virtual void startLoader(quint64 seq) = 0;
    // The rows changed: sections made from the rows are made again.
    virtual void rowsChanged() {}
    // The answer of load `seq`: `apply` puts the rows in place (only for a load that is taken and
    // did not fail).
    void answered(quint64 seq, const ServiceFailure& failure, const std::function<void()>& apply);

private:
    void pulledDown() override;
    bool start();
    void endPullDown();
    void showProgress();
    void hideProgress();

    pf::Label* _labBlank = nullptr;
    QString _blankText;
    bool _showsProgress = true;
    bool _silentOnFailure = false;
    double _pullDownDelay = 0;
    std::function<bool()> _canLoad;
    std::function<void(const ServiceFailure&)> _onLoaded;
    quint64 _nextSeq = 0;
    quint64 _running = 0;
    bool _answered = false;
    int _progressShown = 0;
};

// What a loader hands the rows to, once: done(rows, failure). Converts to a service's typed completion.
template <class Row>
class GXRefreshDone {
public:
    using Rows = QList<Row>;
    GXRefreshDone() = default;
    explicit GXRefreshDone(std::function<void(Rows, const ServiceFailure&)> answer)
        : _answer(std::move(answer)) {}
    void operator()(Rows rows, const ServiceFailure& failure) const {
        if (_answer) _answer(std::move(rows), failure);
    }

private:
    std::function<void(Rows, const ServiceFailure&)> _answer;
};

// The refresh table of a screen. The screen gives it a loader, the table's sections and, where
// the rows go in their own way, a merge; then calls load().
//
//   _list = new GXRefreshTable<Person>(contentRect());
//   _list->setLoader([this](GXRefreshTable<Person>::Done done) { Service::all(this, std::move(done)); });
//   _list->setRowSection(cellMaker, Metrics::kRowHeight, [this](const Person& p, int) { open(p); });
//   view()->addSubview(_list);
//   _list->load();
//
// The sections: setRowSection() (one section, a table row per row), setSectionPerRow() (a section
// per row: a grade group, a part of a page) or setSections() (sections of the screen's own).
template <class Row>
class GXRefreshTable final : public GXRefreshTableBase {
public:
    using Rows = QList<Row>;
    using Done = GXRefreshDone<Row>;
    using Loader = std::function<void(Done done)>;
    using CellMaker = std::function<pf::TableViewCell*(pf::TableView* table, const Row& row, int index)>;

    using GXRefreshTableBase::GXRefreshTableBase;

    void setLoader(Loader loader) { _loader = std::move(loader); }
    // Replaces the answer's placing (the rows replaced by the answer).
    void setMerge(std::function<void(Rows& rows, Rows answer)> merge) { _merge = std::move(merge); }

    // One section holding the rows: a cell, a height and a tap per row, and an optional header.
    void setRowSection(CellMaker cell, double height, std::function<void(const Row&, int)> tap = {},
                       double headerHeight = 0, std::function<pf::View*(pf::TableView*)> header = {}) {
        Section section;
        section.rows = [this] { return rowCount(); };
        section.cell = [this, cell = std::move(cell)](pf::TableView* table, int index) -> pf::TableViewCell* {
            return cell && hasRow(index) ? cell(table, _rows.at(index), index) : nullptr;
        };
        section.height = [height](int) { return height; };
        if (tap)
            section.tap = [this, tap = std::move(tap)](int index) {
                if (hasRow(index)) tap(_rows.at(index), index);
            };
        section.header = std::move(header);
        section.headerHeight = headerHeight;
        _sectionOf = nullptr;
        setSections({section});
    }
    // A section per row, made from the row and its index whenever the rows change.
    void setSectionPerRow(std::function<Section(const Row& row, int index)> sectionOf) {
        _sectionOf = std::move(sectionOf);
        rowsChanged();
    }

    const Rows& rows() const { return _rows; }
    int rowCount() const override { return static_cast<int>(_rows.size()); }
    const Row& rowAt(int index) const { return _rows.at(index); }
    bool hasRow(int index) const { return index >= 0 && index < _rows.size(); }
    // Changes to the rows outside loading; call reloadRows() after.
    Rows& mutableRows() { return _rows; }
    void setRows(Rows rows) {
        _rows = std::move(rows);
        reloadRows();
    }

protected:
    void startLoader(quint64 seq) override {
        if (!_loader) return;
        QPointer<GXRefreshTable> self(this);
        _loader(Done([self, seq](Rows answer, const ServiceFailure& failure) {
            if (!self) return;
            self->answered(seq, failure, [&] {
                if (self->_merge)
                    self->_merge(self->_rows, std::move(answer));
                else
                    self->_rows = std::move(answer);
            });
        }));
    }
    void rowsChanged() override {
        if (!_sectionOf) return;
        std::vector<Section> sections;
        sections.reserve(size_t(_rows.size()));
        for (int index = 0; index < _rows.size(); ++index)
            sections.push_back(_sectionOf(_rows.at(index), index));
        setSections(std::move(sections));
    }

private:
    Rows _rows;
    Loader _loader;
    std::function<void(Rows&, Rows)> _merge;
    std::function<Section(const Row&, int)> _sectionOf;
};
