#!/usr/bin/python3
"""Drives the running declimap through AT-SPI, as a screen reader would see it.

Closes the life-span warning with its OK button, reads the fields' accessible names and
descriptions, the result (read by its number, labelled by its caption, described by its side)
and the details line, types a place near the north magnetic pole through the editable-text
interface and hears the result announce its new number, reads the new details, the warning,
the map grid's words and a bearing converted, then presses Quit.
Every wait is bounded.

usage: accessibility.py SECONDS   (run by accessibility.sh, on the session's accessibility bus)
"""
import sys
import time

import pyatspi
from gi.repository import GLib

DIALOG = 'Calcul Declination'
WARNING = 'CalculDeclination'
CHART = 'World declination chart'
CHART_DESCRIPTION = 'Lines of equal magnetic declination; click a place to compute its declination.'

failures = []


def check(condition, what):
    print(('ok   ' if condition else 'FAIL ') + what)
    if not condition:
        failures.append(what)


def wait_for(seconds, find):
    """Calls find until it returns something, for at most seconds."""
    deadline = time.monotonic() + seconds
    while True:
        found = find()
        if found is not None:
            return found
        if time.monotonic() > deadline:
            return None
        time.sleep(0.1)


def descendants(accessible, depth=0):
    if accessible is None or depth > 12:
        return
    yield accessible
    for i in range(accessible.childCount):
        try:
            child = accessible.getChildAtIndex(i)
        except Exception:  # a child that went away meanwhile
            continue
        yield from descendants(child, depth + 1)


def show_labels(dialog):
    """What a screen reader finds instead, for the log of a failure."""
    for a in descendants(dialog):
        if a.getRole() == pyatspi.ROLE_LABEL:
            print('     label: ' + repr(a.name))


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == 'declimap':
            return app
    return None


def window(app, name):
    for top in app:
        if top is not None and top.name == name and top.getState().contains(pyatspi.STATE_SHOWING):
            return top
    return None


def pump_events():
    """Hands the events that have arrived on the bus to their listeners."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def labelled_by(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name.strip() for i in range(relation.getNTargets())]
    return names


def press(accessible):
    actions = accessible.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ('press', 'click', 'Press'):
            actions.doAction(i)
            return True
    return False


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 240
    app = wait_for(seconds, application)
    check(app is not None, 'the program is on the accessibility bus as "declimap"')
    if app is None:
        return

    warning = wait_for(seconds, lambda: window(app, WARNING))
    check(warning is not None, 'the life-span warning is shown first')
    if warning is not None:
        ok = next((a for a in descendants(warning)
                   if a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name.replace('&', '') == 'OK'), None)
        check(ok is not None and press(ok), 'its OK button is pressed')

    dialog = wait_for(seconds, lambda: window(app, DIALOG))
    check(dialog is not None, 'the dialog is shown')
    if dialog is None:
        return

    # A caption and the field it labels share a name: the field is the one labelled by it.
    def by_name(name, role=None):
        return next((a for a in descendants(dialog)
                     if a.name == name and (role is None or a.getRole() == role)
                     and (role is None or labelled_by(a) == [name])), None)

    # The fields: name, role, and the unit in the description.
    for name, role, description in (('Latitude', pyatspi.ROLE_TEXT, 'degrees north'),
                                    ('Longitude', pyatspi.ROLE_TEXT, 'degrees east'),
                                    ('Altitude', pyatspi.ROLE_TEXT, 'metres')):
        field = by_name(name, role)
        check(field is not None, f'a text field named "{name}", labelled by its caption')
        if field is not None:
            check(field.description == description, f'"{name}" says "{description}" ({field.description!r})')

    # Each list is named by its caption, which also labels it, not by its current item.
    combo = next((a for a in descendants(dialog)
                  if a.getRole() == pyatspi.ROLE_COMBO_BOX and labelled_by(a) == ['Year']), None)
    check(combo is not None, 'a combo box labelled "Year"')
    if combo is not None:
        check(combo.name == 'Year', f'the year\'s list is named "Year" ({combo.name!r})')
    for combo in (a for a in descendants(dialog) if a.getRole() == pyatspi.ROLE_COMBO_BOX):
        check(combo.name not in ('', '2004', 'World', 'True north', 'degrees'),
              f'a list is named by what it is ({combo.name!r})')

    chart = by_name(CHART)
    check(chart is not None, f'the chart is named "{CHART}"')
    if chart is not None:
        check(chart.description == CHART_DESCRIPTION, f'the chart is described ({chart.description!r})')
        check(chart.getRole() != pyatspi.ROLE_PUSH_BUTTON, f'the chart is no push button ({chart.getRoleName()})')

    # The result reads as what it is with its number; its caption "Variation" labels it.
    def the_result():
        return next((a for a in descendants(dialog)
                     if a.getRole() == pyatspi.ROLE_LABEL and labelled_by(a) == ['Variation']), None)

    result = the_result()
    check(result is not None, 'the result is a label labelled by its caption "Variation"')
    if result is not None:
        check(result.name == 'Variation: -4.05°, 4°03′ W', f'the result reads as what it is ({result.name!r})')
    details = next((a for a in descendants(dialog) if a.name.startswith('4°03′ W  ·  ')), None)
    check(details is not None, 'the details line reads "4°03′ W  ·  ..." at the default place')
    if result is None or details is None:
        return
    check(result.description == details.name,
          f'the result\'s description is the details ({result.description!r})')
    check(result.description.endswith('WMM-2000, 2004'), 'the details name the model and year')

    # A place near the north magnetic pole, typed through the editable-text interface, while a
    # screen reader listens for names that change.
    announced = []

    def on_name_change(event):
        try:
            announced.append((event.source.getRole(), labelled_by(event.source), event.source.name))
        except Exception:  # a source that went away meanwhile
            pass

    pyatspi.Registry.registerEventListener(on_name_change, 'object:property-change:accessible-name')
    for name, text in (('Longitude', '-94.83'), ('Latitude', '74.70')):
        by_name(name, pyatspi.ROLE_TEXT).queryEditableText().setTextContents(text)

    def result_announced():
        pump_events()
        return next((a for a in announced if a[0] == pyatspi.ROLE_LABEL and a[1] == ['Variation']), None)

    heard = wait_for(seconds, result_announced)
    check(heard is not None, 'the result announces its new number (a name change)')
    pyatspi.Registry.deregisterEventListener(on_name_change, 'object:property-change:accessible-name')

    def label_starting(start):
        return lambda: next((a for a in descendants(dialog)
                             if a.getRole() == pyatspi.ROLE_LABEL and a.name.startswith(start)), None)

    def polar_details():
        d = the_result()
        return d.description if d is not None and 'grid variation' in d.description else None

    described = wait_for(seconds, polar_details)
    check(described is not None, 'the details follow a place typed through AT-SPI')
    if described is not None:
        lines = described.split('\n')
        print('     ' + ' | '.join(lines))
        check(len(lines) == 3 and lines[0].startswith('Compass unreliable here'),
              'at Resolute the compass is called unreliable, first')
        warning = wait_for(seconds, label_starting('Compass unreliable here'))
        check(warning is not None, 'the compass warning above the details reads as its words')

    # The map grid: UTM's zone and MGRS reference, or, once the country's grid has opened (a
    # moment later, off the GUI thread), that grid's reference; its sentences either way.
    def label_containing(part):
        return lambda: next((a for a in descendants(dialog)
                             if a.getRole() == pyatspi.ROLE_LABEL and part in a.name), None)

    grid = wait_for(seconds, label_containing('magnetic north 33°11′ W of grid north'))
    check(grid is not None, 'the map grid reads as its words ("... magnetic north 33°11′ W of grid north")')
    if grid is None:
        show_labels(dialog)
    else:
        print('     ' + grid.name.replace('\n', ' | '))

    # A bearing converted.
    bearing = by_name('Bearing', pyatspi.ROLE_TEXT)
    check(bearing is not None, 'a text field named "Bearing", labelled by its caption')
    if bearing is not None:
        bearing.queryEditableText().setTextContents('45')
        converted = wait_for(seconds, label_containing('\nMagnetic: '))
        check(converted is not None, 'the bearing from the other norths reads as its words')
        if converted is None:
            show_labels(dialog)

    # The search's status, for coordinates typed into the search as keys (a text set through
    # AT-SPI is no edit of the user's, which is what the search answers).
    search = by_name('Find a place', pyatspi.ROLE_TEXT)
    check(search is not None, 'a text field named "Find a place"')
    if search is not None:
        search.queryComponent().grabFocus()
        pyatspi.Registry.generateKeyboardEvent(0, '95 N, 3 E', pyatspi.KEY_STRING)
        status = wait_for(seconds, label_starting('Latitude beyond 90'))
        check(status is not None, 'the search status reads as its words ("Latitude beyond 90°.")')
        if status is None:
            show_labels(dialog)

    quit_button = next((a for a in descendants(dialog)
                        if a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name.replace('&', '') == 'Quit'), None)
    check(quit_button is not None and press(quit_button), 'Quit is pressed')


if __name__ == '__main__':
    main()
    if failures:
        print(f'{len(failures)} accessibility check(s) failed')
        sys.exit(1)
    print('accessibility: all checks passed')
