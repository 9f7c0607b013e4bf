<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ChartLink</name>
    <message>
        <source>Large chart</source>
        <translation>Große Karte</translation>
    </message>
    <message>
        <source>The chart in a window of its own, to zoom and export (Ctrl+L)</source>
        <translation>Die Karte in einem eigenen Fenster, zum Zoomen und Exportieren (Strg+L)</translation>
    </message>
    <message>
        <source>opens the chart in a window of its own (Ctrl+L)</source>
        <translation>öffnet die Karte in einem eigenen Fenster (Strg+L)</translation>
    </message>
</context>
<context>
    <name>ChartViewSwitch</name>
    <message>
        <source>Chart &amp;view:</source>
        <translation>Karten&amp;ansicht:</translation>
    </message>
    <message>
        <source>World</source>
        <translation>Welt</translation>
    </message>
    <message>
        <source>Arctic</source>
        <translation>Arktis</translation>
    </message>
    <message>
        <source>Antarctic</source>
        <translation>Antarktis</translation>
    </message>
    <message>
        <source>The world on Mercator&apos;s projection, 70° S to 70° N</source>
        <translation>Die Welt in Mercator-Projektion, 70° S bis 70° N</translation>
    </message>
    <message>
        <source>The Arctic from above the North Pole, to 50° N</source>
        <translation>Die Arktis vom Nordpol aus gesehen, bis 50° N</translation>
    </message>
    <message>
        <source>The Antarctic from above the South Pole, to 50° S</source>
        <translation>Die Antarktis vom Südpol aus gesehen, bis 50° S</translation>
    </message>
    <message>
        <source>Chart view</source>
        <translation>Kartenansicht</translation>
    </message>
    <message>
        <source>the world on Mercator&apos;s projection, or the Arctic or the Antarctic seen from above its pole</source>
        <translation>die Welt in Mercator-Projektion oder die Arktis oder Antarktis von ihrem Pol aus gesehen</translation>
    </message>
    <message>
        <source>Arctic declination chart, north of 50° N</source>
        <translation>Missweisungskarte der Arktis, nördlich von 50° N</translation>
    </message>
    <message>
        <source>Antarctic declination chart, south of 50° S</source>
        <translation>Missweisungskarte der Antarktis, südlich von 50° S</translation>
    </message>
    <message>
        <source>World declination chart</source>
        <translation>Missweisungskarte der Welt</translation>
    </message>
    <message>
        <source>Lines of equal magnetic declination; click a place to compute its declination.</source>
        <translation>Linien gleicher Missweisung (Isogonen); ein Klick auf einen Ort berechnet seine Missweisung.</translation>
    </message>
</context>
<context>
    <name>CompassWarning</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Compass warning</source>
        <translation>Kompasswarnung</translation>
    </message>
</context>
<context>
    <name>DatePanel</name>
    <message>
        <source>%1 is the last day with a model</source>
        <translation>%1 ist der letzte Tag mit einem Modell</translation>
    </message>
    <message>
        <source>%1: no model after %2</source>
        <comment>a day typed, the last day</comment>
        <translation>%1: kein Modell nach dem %2</translation>
    </message>
    <message>
        <source>%1 is the first day with a model</source>
        <translation>%1 ist der erste Tag mit einem Modell</translation>
    </message>
    <message>
        <source>%1: no model before %2</source>
        <comment>a day typed, the first day</comment>
        <translation>%1: kein Modell vor dem %2</translation>
    </message>
    <message>
        <source>%1: no such day</source>
        <comment>a day typed</comment>
        <translation>%1: diesen Tag gibt es nicht</translation>
    </message>
    <message>
        <source>No model for this day</source>
        <translation>Kein Modell für diesen Tag</translation>
    </message>
    <message>
        <source>&amp;Date</source>
        <translation>&amp;Datum</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Date refused</source>
        <translation>Datum abgelehnt</translation>
    </message>
    <message>
        <source>%1: not a date; type 2024-12-31, 20241231 or %2</source>
        <comment>a text typed, the locale&apos;s short date</comment>
        <translation>%1: kein Datum; 2024-12-31, 20241231 oder %2 eingeben</translation>
    </message>
    <message>
        <source>year-month-day, %1 to %2; type a date, or step a part with Up and Down</source>
        <translation>Jahr-Monat-Tag, %1 bis %2; ein Datum eingeben oder einen Teil mit Auf und Ab ändern</translation>
    </message>
</context>
<context>
    <name>DeclinaisonForm</name>
    <message>
        <source>Calcul Declination</source>
        <translation>Berechnung der Missweisung</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Alt+Q</source>
        <translation>Alt+B</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Latitude&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Breite&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Longitude&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Länge&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;                       Year&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;                       Jahr&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Variation&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Missweisung&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Altitude&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Höhe&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;#aa0000&quot;&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;#aa0000&quot;&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>degrees north</source>
        <translation>Grad Nord</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>degrees east</source>
        <translation>Grad Ost</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>metres</source>
        <translation>Meter</translation>
    </message>
    <message>
        <source>%1 left out: %2</source>
        <translation>%1 ausgelassen: %2</translation>
    </message>
    <message>
        <source>No model for %1: the library covers %2.</source>
        <translation>Kein Modell für %1: die Bibliothek deckt %2 ab.</translation>
    </message>
    <message>
        <source>Map and compass</source>
        <translation>Karte und Kompass</translation>
    </message>
    <message>
        <source>Through time</source>
        <translation>Im Lauf der Zeit</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Variation: none</source>
        <translation>Missweisung: keine</translation>
    </message>
    <message>
        <source>Variation: %1°, %2</source>
        <translation>Missweisung: %1°, %2</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Tab and Shift+Tab go from control to control, down one column and then the next.
Alt with the underlined letter goes to that control: Alt+F finds a place.
Ctrl+Tab and Ctrl+Shift+Tab open the next and the previous section.
In the search, Return takes the place or coordinates; Escape empties it.
A click on the chart picks that place.
F1 shows these keys; Ctrl+Q or Alt+Q quits.

The manual: &quot;man declimap&quot; in a terminal.</source>
        <translation>Tab und Umschalt+Tab gehen von Element zu Element, eine Spalte hinunter und dann die nächste.
Alt mit dem unterstrichenen Buchstaben geht zu diesem Element: Alt+O sucht einen Ort.
Strg+Tab und Strg+Umschalt+Tab öffnen den nächsten und den vorigen Abschnitt.
In der Suche übernimmt die Eingabetaste den Ort oder die Koordinaten; Esc leert sie.
Ein Klick auf die Karte wählt diesen Ort.
F1 zeigt diese Tasten; Strg+Q oder Alt+B beendet.

Das Handbuch: „man declimap“ in einem Terminal.</translation>
    </message>
</context>
<context>
    <name>DeclinationChart</name>
    <message>
        <source>H &lt; %1 nT: compass unreliable</source>
        <translation>H &lt; %1 nT: Kompass unzuverlässig</translation>
    </message>
    <message>
        <source>H &lt; %1 nT: caution</source>
        <translation>H &lt; %1 nT: Vorsicht</translation>
    </message>
    <message>
        <source>dip pole on this date</source>
        <translation>Inklinationspol an diesem Datum</translation>
    </message>
    <message>
        <source>dip poles&apos; track, a dot a year, %1–%2</source>
        <translation>Weg der Inklinationspole, ein Punkt pro Jahr, %1–%2</translation>
    </message>
    <message>
        <source>round the geographic pole: lines too close to draw</source>
        <translation>um den geographischen Pol: Linien zu dicht zum Zeichnen</translation>
    </message>
</context>
<context>
    <name>DeclinationText</name>
    <message>
        <source>%1 E</source>
        <comment>east of north</comment>
        <translation>%1 O</translation>
    </message>
    <message>
        <source>%1 W</source>
        <comment>west of north</comment>
        <translation>%1 W</translation>
    </message>
    <message>
        <source>%1 N</source>
        <comment>north latitude</comment>
        <translation>%1 N</translation>
    </message>
    <message>
        <source>%1 S</source>
        <comment>south latitude</comment>
        <translation>%1 S</translation>
    </message>
    <message>
        <source>%1°%2′</source>
        <translation>%1°%2′</translation>
    </message>
    <message>
        <source>0′ a year</source>
        <translation>0′ pro Jahr</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>model name, year</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>model name, date</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>± %1°%2′</source>
        <comment>one standard deviation</comment>
        <translation>± %1°%2′</translation>
    </message>
    <message>
        <source>near %1</source>
        <comment>a place name</comment>
        <translation>bei %1</translation>
    </message>
    <message>
        <source>grid variation (polar grid, Greenwich) %1</source>
        <translation>Gittermissweisung (Polargitter, Greenwich) %1</translation>
    </message>
    <message>
        <source>Compass unreliable here: horizontal field only %1 nT</source>
        <translation>Kompass hier unzuverlässig: Horizontalintensität nur %1 nT</translation>
    </message>
    <message>
        <source>Caution: weak horizontal field (%1 nT); compass less reliable</source>
        <translation>Vorsicht: schwache Horizontalintensität (%1 nT); Kompass weniger zuverlässig</translation>
    </message>
    <message>
        <source>Altitude outside the model&apos;s range (%1 to %2 km): result less accurate</source>
        <translation>Höhe außerhalb des Modellbereichs (%1 bis %2 km): Ergebnis ungenauer</translation>
    </message>
    <message>
        <source>No result below %1 km: the model is not made for the Earth&apos;s interior</source>
        <translation>Kein Ergebnis unter %1 km: das Modell gilt nicht für das Erdinnere</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>declination, uncertainty</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1  ·  %2  ·  %3</source>
        <comment>declination, its yearly change, model and year</comment>
        <translation>%1  ·  %2  ·  %3</translation>
    </message>
    <message>
        <source>%1  ·  %2</source>
        <comment>declination, model and year</comment>
        <translation>%1  ·  %2</translation>
    </message>
    <message>
        <source>%1′</source>
        <comment>minutes of arc</comment>
        <translation>%1′</translation>
    </message>
    <message>
        <source>%1 E a year</source>
        <comment>moving eastward</comment>
        <translation>%1 O pro Jahr</translation>
    </message>
    <message>
        <source>%1 W a year</source>
        <comment>moving westward</comment>
        <translation>%1 W pro Jahr</translation>
    </message>
</context>
<context>
    <name>EdgeMarker</name>
    <message>
        <source>%1, north of the chart: show the Arctic view</source>
        <translation>%1, nördlich der Karte: Arktisansicht zeigen</translation>
    </message>
    <message>
        <source>%1, south of the chart: show the Antarctic view</source>
        <translation>%1, südlich der Karte: Antarktisansicht zeigen</translation>
    </message>
</context>
<context>
    <name>GridChooser</name>
    <message>
        <source>Grid of the map</source>
        <translation>Gitter der Karte</translation>
    </message>
    <message>
        <source>the grid printed on the map in hand; type EPSG: and a number for any other grid</source>
        <translation>das auf der Karte gedruckte Gitter; für ein anderes Gitter EPSG: und eine Nummer tippen</translation>
    </message>
    <message>
        <source>The grid printed on your map. Type EPSG:XXXX for another.</source>
        <translation>Das Gitter Ihrer Karte. Für ein anderes EPSG:XXXX tippen.</translation>
    </message>
    <message>
        <source>Type a grid as EPSG: and its number, such as EPSG:27700.</source>
        <translation>Ein Gitter als EPSG: und seine Nummer tippen, etwa EPSG:27700.</translation>
    </message>
    <message>
        <source>Outside the area of %1: UTM/UPS shown.</source>
        <translation>Außerhalb des Gebiets von %1: UTM/UPS angezeigt.</translation>
    </message>
    <message>
        <source>UTM/UPS</source>
        <translation>UTM/UPS</translation>
    </message>
    <message>
        <source>Universal Transverse Mercator, and UPS near the poles</source>
        <translation>Universale Transversale Mercator, und UPS nahe den Polen</translation>
    </message>
</context>
<context>
    <name>GridSentence</name>
    <message>
        <source>%1: %2</source>
        <comment>grid name, a sentence about that grid</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>UTM %1</source>
        <comment>a UTM zone</comment>
        <translation>UTM %1</translation>
    </message>
    <message>
        <source>%1 (%2 and %3, unit: %4)</source>
        <comment>a grid reference, its two axes and their unit</comment>
        <translation>%1 (%2 und %3, Einheit: %4)</translation>
    </message>
</context>
<context>
    <name>LoadFailure</name>
    <message>
        <source>declimap cannot read the World Magnetic Model coefficients and ends.

%1

It looked for WMM.COF in the folder:
%2

Put a valid WMM.COF there, or start declimap from a folder that holds one.</source>
        <translation>declimap kann die Koeffizienten des World Magnetic Model nicht lesen und beendet sich.

%1

Es hat WMM.COF in diesem Ordner gesucht:
%2

Legen Sie dort eine gültige WMM.COF ab oder starten Sie declimap in einem Ordner, der eine enthält.</translation>
    </message>
</context>
<context>
    <name>MapDeclinationPart</name>
    <message>
        <source>&amp;Map&apos;s declination:</source>
        <translation>Missweisung der &amp;Karte:</translation>
    </message>
    <message>
        <source>Map&apos;s declination</source>
        <translation>Missweisung der Karte</translation>
    </message>
    <message>
        <source>the declination printed on a map, its year and, if printed, its annual change</source>
        <translation>die auf einer Karte gedruckte Missweisung, ihr Jahr und, falls gedruckt, ihre jährliche Änderung</translation>
    </message>
    <message>
        <source>The map&apos;s declination and the model&apos;s</source>
        <translation>Die Missweisung der Karte und die des Modells</translation>
    </message>
    <message>
        <source>Type what the map prints, to compare it with today&apos;s model.</source>
        <translation>Eingeben, was die Karte angibt, um es mit dem heutigen Modell zu vergleichen.</translation>
    </message>
    <message>
        <source>Not understood: %1.</source>
        <translation>Nicht verstanden: %1.</translation>
    </message>
    <message>
        <source>No place to compare at.</source>
        <translation>Kein Ort zum Vergleichen.</translation>
    </message>
    <message>
        <source>On %1, the map: %2; %3: %4; difference %5.</source>
        <translation>Am %1, die Karte: %2; %3: %4; Unterschied %5.</translation>
    </message>
    <message>
        <source>4°30&apos;W 1985 8&apos;E</source>
        <translation>4°30&apos;W 1985 8&apos;E</translation>
    </message>
</context>
<context>
    <name>NorthsDiagram</name>
    <message>
        <source>true north</source>
        <translation>geographisch Nord</translation>
    </message>
    <message>
        <source>the star at the end of the line to true north</source>
        <translation>der Stern am Ende der Linie nach geographisch Nord</translation>
    </message>
    <message>
        <source>GN</source>
        <translation>GiN</translation>
    </message>
    <message>
        <source>MN</source>
        <translation>MaN</translation>
    </message>
    <message>
        <source>angles widened to be seen</source>
        <translation>Winkel zur Sichtbarkeit vergrößert</translation>
    </message>
</context>
<context>
    <name>NorthsPanel</name>
    <message>
        <source>from true</source>
        <translation>Geographisch-Nord</translation>
    </message>
    <message>
        <source>from grid</source>
        <translation>Gitternord</translation>
    </message>
    <message>
        <source>from magnetic</source>
        <translation>Magnetisch-Nord</translation>
    </message>
    <message>
        <source>degrees</source>
        <translation>Grad</translation>
    </message>
    <message>
        <source>mils</source>
        <translation>Strich</translation>
    </message>
    <message>
        <source>&amp;Bearing</source>
        <translation>&amp;Peilung</translation>
    </message>
    <message>
        <source>Bearing from</source>
        <translation>Peilung von</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>bearing</source>
        <translation>Peilung</translation>
    </message>
    <message>
        <source>The three norths</source>
        <translation>Die drei Nordrichtungen</translation>
    </message>
    <message>
        <source>Map grid</source>
        <translation>Kartengitter</translation>
    </message>
    <message>
        <source>Bearing</source>
        <translation>Peilung</translation>
    </message>
    <message>
        <source>a bearing to convert, in the unit and from the north chosen beside it</source>
        <translation>eine umzurechnende Peilung, in der Einheit und von der Nordrichtung daneben</translation>
    </message>
    <message>
        <source>The bearing from the other norths</source>
        <translation>Die Peilung von den anderen Nordrichtungen</translation>
    </message>
    <message>
        <source>grid north on true north</source>
        <translation>Gitternord gleich Geographisch-Nord</translation>
    </message>
    <message>
        <source>grid north %1 of true north</source>
        <translation>Gitternord %1 von Geographisch-Nord</translation>
    </message>
    <message>
        <source>magnetic north on grid north</source>
        <translation>Magnetisch-Nord gleich Gitternord</translation>
    </message>
    <message>
        <source>magnetic north %1 of grid north</source>
        <translation>Magnetisch-Nord %1 von Gitternord</translation>
    </message>
    <message>
        <source>Zone %1 · MGRS %2</source>
        <translation>Zone %1 · MGRS %2</translation>
    </message>
    <message>
        <source>Magnetic north %1 of true north</source>
        <translation>Magnetisch-Nord %1 von Geographisch-Nord</translation>
    </message>
    <message>
        <source>Type a bearing from 0 to 6400 mils.</source>
        <translation>Eine Peilung von 0 bis 6400 Strich eingeben.</translation>
    </message>
    <message>
        <source>Type a bearing from 0 to 360°.</source>
        <translation>Eine Peilung von 0 bis 360° eingeben.</translation>
    </message>
    <message>
        <source>No place to convert the bearing at.</source>
        <translation>Kein Ort zum Umrechnen der Peilung.</translation>
    </message>
    <message>
        <source>%1 mils</source>
        <translation>%1 Strich</translation>
    </message>
    <message>
        <source>%1°</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>True</source>
        <translation>Geographisch</translation>
    </message>
    <message>
        <source>Magnetic</source>
        <translation>Magnetisch</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Grid (%1)</source>
        <comment>the grid&apos;s name</comment>
        <translation>Gitter (%1)</translation>
    </message>
</context>
<context>
    <name>PlaceSearch</name>
    <message>
        <source>&amp;Find a place</source>
        <translation>&amp;Ort suchen</translation>
    </message>
    <message>
        <source>Name or coordinates</source>
        <translation>Name oder Koordinaten</translation>
    </message>
    <message>
        <source>Find a place</source>
        <translation>Ort suchen</translation>
    </message>
    <message>
        <source>a place name, or latitude and longitude in decimals or in degrees, minutes and seconds</source>
        <translation>ein Ortsname oder Breite und Länge dezimal oder in Grad, Minuten und Sekunden</translation>
    </message>
    <message>
        <source>Places found</source>
        <translation>Gefundene Orte</translation>
    </message>
    <message>
        <source>place names unavailable: %1</source>
        <translation>Ortsnamen nicht verfügbar: %1</translation>
    </message>
    <message>
        <source>Not a latitude and a longitude.</source>
        <translation>Keine Breite und Länge.</translation>
    </message>
    <message>
        <source>One coordinate only: give a latitude and a longitude.</source>
        <translation>Nur eine Koordinate: Breite und Länge angeben.</translation>
    </message>
    <message>
        <source>More than two coordinates.</source>
        <translation>Mehr als zwei Koordinaten.</translation>
    </message>
    <message>
        <source>Ambiguous commas: separate latitude and longitude with &quot;;&quot;.</source>
        <translation>Mehrdeutige Kommas: Breite und Länge mit „;“ trennen.</translation>
    </message>
    <message>
        <source>A sign and N, S, E or W together: use one or the other.</source>
        <translation>Vorzeichen und N, S, E oder W zusammen: das eine oder das andere verwenden.</translation>
    </message>
    <message>
        <source>N, S, E or W on one coordinate only.</source>
        <translation>N, S, E oder W nur an einer Koordinate.</translation>
    </message>
    <message>
        <source>Two latitudes (N or S on both).</source>
        <translation>Zwei Breiten (N oder S an beiden).</translation>
    </message>
    <message>
        <source>Two longitudes (E or W on both).</source>
        <translation>Zwei Längen (E oder W an beiden).</translation>
    </message>
    <message>
        <source>Degrees, minutes and seconds out of order.</source>
        <translation>Grad, Minuten und Sekunden in falscher Reihenfolge.</translation>
    </message>
    <message>
        <source>Decimals only on the last of degrees, minutes, seconds.</source>
        <translation>Dezimalstellen nur beim letzten von Grad, Minuten, Sekunden.</translation>
    </message>
    <message>
        <source>Minutes must be below 60.</source>
        <translation>Minuten müssen unter 60 liegen.</translation>
    </message>
    <message>
        <source>Seconds must be below 60.</source>
        <translation>Sekunden müssen unter 60 liegen.</translation>
    </message>
    <message>
        <source>Latitude beyond 90°.</source>
        <translation>Breite über 90°.</translation>
    </message>
    <message>
        <source>Longitude beyond 180°.</source>
        <translation>Länge über 180°.</translation>
    </message>
    <message>
        <source>MGRS %1, %2: Return takes them.</source>
        <translation>MGRS %1, %2: Eingabetaste übernimmt sie.</translation>
    </message>
    <message>
        <source>%1, %2: Return takes them.</source>
        <translation>%1, %2: Eingabetaste übernimmt sie.</translation>
    </message>
    <message>
        <source>Loading place names…</source>
        <translation>Ortsnamen werden geladen…</translation>
    </message>
    <message>
        <source>No place named “%1”.</source>
        <translation>Kein Ort namens „%1“.</translation>
    </message>
    <message>
        <source>MGRS &apos;%1&apos; (grid square)</source>
        <translation>MGRS „%1“ (Gitterquadrat)</translation>
    </message>
    <message>
        <source>Near %1</source>
        <translation>Bei %1</translation>
    </message>
    <message>
        <source>Taken: %1 — not an exact name</source>
        <translation>Übernommen: %1 — kein genauer Name</translation>
    </message>
    <message>
        <source>No place named “%1”; did you mean %2?</source>
        <extracomment>%2 lists places, each &quot;name, region, country&quot;, joined by &quot;; &quot;.</extracomment>
        <translation>Kein Ort namens „%1“; meinten Sie %2?</translation>
    </message>
</context>
<context>
    <name>ThroughTimePanel</name>
    <message>
        <source>Bearing &amp;carried to:</source>
        <translation>Peilung über&amp;tragen auf:</translation>
    </message>
    <message>
        <source>Date the bearing is carried to</source>
        <translation>Datum, auf das die Peilung übertragen wird</translation>
    </message>
    <message>
        <source>The bearing on the other date</source>
        <translation>Die Peilung am anderen Datum</translation>
    </message>
    <message>
        <source>The whole field</source>
        <translation>Das ganze Feld</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 %2°  %3°/yr</source>
        <translation>%1 %2°  %3°/Jahr</translation>
    </message>
    <message>
        <source>%1 %2 nT  %3 nT/yr</source>
        <translation>%1 %2 nT  %3 nT/Jahr</translation>
    </message>
    <message>
        <source>A bearing typed beside the three norths is carried here.</source>
        <translation>Eine neben den drei Nordrichtungen eingegebene Peilung wird hierher übertragen.</translation>
    </message>
    <message>
        <source>No model for %1.</source>
        <translation>Kein Modell für %1.</translation>
    </message>
    <message>
        <source>%1 mils</source>
        <translation>%1 Strich</translation>
    </message>
    <message>
        <source>%1°</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>True %1; magnetic on %2: %3 (%4)</source>
        <translation>Geographisch %1; magnetisch am %2: %3 (%4)</translation>
    </message>
    <message>
        <source>Date refused</source>
        <translation>Datum abgelehnt</translation>
    </message>
</context>
<context>
    <name>TimePlot</name>
    <message>
        <source>%1: %2° (%3)</source>
        <translation>%1: %2° (%3)</translation>
    </message>
    <message>
        <source>Declination through time</source>
        <translation>Missweisung im Lauf der Zeit</translation>
    </message>
    <message>
        <source>no model for %1 in the library</source>
        <comment>years, 2030–2039</comment>
        <translation>kein Modell für %1 in der Bibliothek</translation>
    </message>
    <message>
        <source>%1° E</source>
        <comment>east of true north</comment>
        <translation>%1° O</translation>
    </message>
    <message>
        <source>%1° W</source>
        <comment>west of true north</comment>
        <translation>%1° W</translation>
    </message>
    <message>
        <source>From %1° in %2 to %3° in %4, east positive</source>
        <translation>Von %1° im Jahr %2 bis %3° im Jahr %4, Ost positiv</translation>
    </message>
</context>
<context>
    <name>ui::ExpiryNotice</name>
    <message>
        <source>In a terminal: cd %1 &amp;&amp; declimap</source>
        <translation>In einem Terminal: cd %1 &amp;&amp; declimap</translation>
    </message>
    <message>
        <source>In a terminal: cd share/declimap/models/%1 &amp;&amp; declimap</source>
        <translation>In einem Terminal: cd share/declimap/models/%1 &amp;&amp; declimap</translation>
    </message>
    <message>
        <source>NIMA is now the National Geospatial-Intelligence Agency (NGA).</source>
        <translation>Die NIMA heißt jetzt National Geospatial-Intelligence Agency (NGA).</translation>
    </message>
    <message>
        <source>Each new World Magnetic Model is public and free to use.</source>
        <translation>Jedes neue World Magnetic Model ist öffentlich und frei nutzbar.</translation>
    </message>
    <message>
        <source>Today&apos;s model, %1, ships with declimap.</source>
        <translation>Das heutige Modell, %1, wird mit declimap geliefert.</translation>
    </message>
    <message>
        <source>To use it, choose &quot;Declimap (WMM-2025)&quot; in the desktop menu,</source>
        <translation>Zur Nutzung „Declimap (WMM-2025)“ im Menü des Desktops wählen</translation>
    </message>
    <message>
        <source>or start declimap in the folder that holds it.</source>
        <translation>oder declimap in dem Ordner starten, der es enthält.</translation>
    </message>
</context>
<context>
    <name>ui::LargeChart</name>
    <message>
        <source>&amp;Whole view</source>
        <translation>&amp;Ganze Ansicht</translation>
    </message>
    <message>
        <source>The whole chart again (Home)</source>
        <translation>Wieder die ganze Karte (Pos1)</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exportieren…</translation>
    </message>
    <message>
        <source>Save what is shown as a PNG image or an SVG drawing (Ctrl+S)</source>
        <translation>Das Gezeigte als PNG-Bild oder SVG-Zeichnung speichern (Strg+S)</translation>
    </message>
    <message>
        <source>The wheel zooms, a drag moves it, Home shows the whole chart.</source>
        <translation>Das Mausrad zoomt, Ziehen verschiebt sie, Pos1 zeigt die ganze Karte.</translation>
    </message>
    <message>
        <source>Under the pointer</source>
        <translation>Unter dem Zeiger</translation>
    </message>
    <message>
        <source>Declination chart</source>
        <translation>Missweisungskarte</translation>
    </message>
    <message>
        <source>Declination chart — %1</source>
        <translation>Missweisungskarte — %1</translation>
    </message>
    <message>
        <source>Point at the chart to read the declination there; a click takes the place.</source>
        <translation>Auf die Karte zeigen, um dort die Missweisung zu lesen; ein Klick übernimmt den Ort.</translation>
    </message>
    <message>
        <source>Declination %1 at latitude %2, longitude %3</source>
        <translation>Missweisung %1 bei Breite %2, Länge %3</translation>
    </message>
    <message>
        <source>no chart is shown</source>
        <translation>keine Karte wird gezeigt</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the chart cannot be drawn</source>
        <translation>die Karte kann nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>Export the chart</source>
        <translation>Karte exportieren</translation>
    </message>
    <message>
        <source>PNG image (*.png);;SVG drawing (*.svg)</source>
        <translation>PNG-Bild (*.png);;SVG-Zeichnung (*.svg)</translation>
    </message>
    <message>
        <source>The chart was not exported: %1.</source>
        <translation>Die Karte wurde nicht exportiert: %1.</translation>
    </message>
</context>
<context>
    <name>ui::ResultView</name>
    <message>
        <source>latitude empty: computed for 0°</source>
        <translation>Breite leer: für 0° berechnet</translation>
    </message>
    <message>
        <source>longitude empty: computed for 0°</source>
        <translation>Länge leer: für 0° berechnet</translation>
    </message>
    <message>
        <source>latitude &quot;%1&quot; unfinished: computed for 0°</source>
        <translation>Breite „%1“ unvollständig: für 0° berechnet</translation>
    </message>
    <message>
        <source>longitude &quot;%1&quot; unfinished: computed for 0°</source>
        <translation>Länge „%1“ unvollständig: für 0° berechnet</translation>
    </message>
</context>
</TS>
