<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>ChartLink</name>
    <message>
        <source>Large chart</source>
        <translation>Grande carte</translation>
    </message>
    <message>
        <source>The chart in a window of its own, to zoom and export (Ctrl+L)</source>
        <translation>La carte dans sa propre fenêtre, pour zoomer et exporter (Ctrl+L)</translation>
    </message>
    <message>
        <source>opens the chart in a window of its own (Ctrl+L)</source>
        <translation>ouvre la carte dans sa propre fenêtre (Ctrl+L)</translation>
    </message>
</context>
<context>
    <name>ChartViewSwitch</name>
    <message>
        <source>Chart &amp;view:</source>
        <translation>&amp;Vue de la carte&#xa0;:</translation>
    </message>
    <message>
        <source>World</source>
        <translation>Monde</translation>
    </message>
    <message>
        <source>Arctic</source>
        <translation>Arctique</translation>
    </message>
    <message>
        <source>Antarctic</source>
        <translation>Antarctique</translation>
    </message>
    <message>
        <source>The world on Mercator&apos;s projection, 70° S to 70° N</source>
        <translation>Le monde en projection de Mercator, de 70° S à 70° N</translation>
    </message>
    <message>
        <source>The Arctic from above the North Pole, to 50° N</source>
        <translation>L&apos;Arctique vu du pôle Nord, jusqu&apos;à 50° N</translation>
    </message>
    <message>
        <source>The Antarctic from above the South Pole, to 50° S</source>
        <translation>L&apos;Antarctique vu du pôle Sud, jusqu&apos;à 50° S</translation>
    </message>
    <message>
        <source>Chart view</source>
        <translation>Vue de la carte</translation>
    </message>
    <message>
        <source>the world on Mercator&apos;s projection, or the Arctic or the Antarctic seen from above its pole</source>
        <translation>le monde en projection de Mercator, ou l&apos;Arctique ou l&apos;Antarctique vu de son pôle</translation>
    </message>
    <message>
        <source>Arctic declination chart, north of 50° N</source>
        <translation>Carte de la déclinaison de l&apos;Arctique, au nord de 50° N</translation>
    </message>
    <message>
        <source>Antarctic declination chart, south of 50° S</source>
        <translation>Carte de la déclinaison de l&apos;Antarctique, au sud de 50° S</translation>
    </message>
    <message>
        <source>World declination chart</source>
        <translation>Carte de la déclinaison du monde</translation>
    </message>
    <message>
        <source>Lines of equal magnetic declination; click a place to compute its declination.</source>
        <translation>Lignes d&apos;égale déclinaison magnétique (isogones)&#xa0;; cliquer sur un lieu pour calculer sa déclinaison.</translation>
    </message>
</context>
<context>
    <name>CompassWarning</name>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Compass warning</source>
        <translation>Avertissement boussole</translation>
    </message>
</context>
<context>
    <name>DatePanel</name>
    <message>
        <source>%1 is the last day with a model</source>
        <translation>%1 est le dernier jour couvert par un modèle</translation>
    </message>
    <message>
        <source>%1: no model after %2</source>
        <comment>a day typed, the last day</comment>
        <translation>%1&#xa0;: aucun modèle après le %2</translation>
    </message>
    <message>
        <source>%1 is the first day with a model</source>
        <translation>%1 est le premier jour couvert par un modèle</translation>
    </message>
    <message>
        <source>%1: no model before %2</source>
        <comment>a day typed, the first day</comment>
        <translation>%1&#xa0;: aucun modèle avant le %2</translation>
    </message>
    <message>
        <source>%1: no such day</source>
        <comment>a day typed</comment>
        <translation>%1&#xa0;: ce jour n&apos;existe pas</translation>
    </message>
    <message>
        <source>No model for this day</source>
        <translation>Aucun modèle pour ce jour</translation>
    </message>
    <message>
        <source>&amp;Date</source>
        <translation>&amp;Date</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Date refused</source>
        <translation>Date refusée</translation>
    </message>
    <message>
        <source>%1: not a date; type 2024-12-31, 20241231 or %2</source>
        <comment>a text typed, the locale&apos;s short date</comment>
        <translation>%1&#xa0;: ce n&apos;est pas une date&#xa0;; taper 2024-12-31, 20241231 ou %2</translation>
    </message>
    <message>
        <source>year-month-day, %1 to %2; type a date, or step a part with Up and Down</source>
        <translation>année-mois-jour, du %1 au %2&#xa0;; taper une date, ou changer une partie avec Haut et Bas</translation>
    </message>
</context>
<context>
    <name>DeclinaisonForm</name>
    <message>
        <source>Calcul Declination</source>
        <translation>Calcul de la déclinaison</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Alt+Q</source>
        <translation>Alt+Q</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Latitude&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Latitude&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Longitude&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Longitude&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;                       Year&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;                       Année&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Variation&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Déclinaison&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Altitude&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Altitude&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;#aa0000&quot;&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;#aa0000&quot;&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>degrees north</source>
        <translation>degrés nord</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>degrees east</source>
        <translation>degrés est</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Année</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>metres</source>
        <translation>mètres</translation>
    </message>
    <message>
        <source>%1 left out: %2</source>
        <translation>%1 écarté&#xa0;: %2</translation>
    </message>
    <message>
        <source>No model for %1: the library covers %2.</source>
        <translation>Aucun modèle pour le %1&#xa0;: la bibliothèque couvre %2.</translation>
    </message>
    <message>
        <source>Map and compass</source>
        <translation>Carte et boussole</translation>
    </message>
    <message>
        <source>Through time</source>
        <translation>Au fil du temps</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Champ</translation>
    </message>
    <message>
        <source>Variation: none</source>
        <translation>Déclinaison&#xa0;: aucune</translation>
    </message>
    <message>
        <source>Variation: %1°, %2</source>
        <translation>Déclinaison&#xa0;: %1°, %2</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Touches</translation>
    </message>
    <message>
        <source>Tab and Shift+Tab go from control to control, down one column and then the next.
Alt with the underlined letter goes to that control: Alt+F finds a place.
Ctrl+Tab and Ctrl+Shift+Tab open the next and the previous section.
In the search, Return takes the place or coordinates; Escape empties it.
A click on the chart picks that place.
F1 shows these keys; Ctrl+Q or Alt+Q quits.

The manual: &quot;man declimap&quot; in a terminal.</source>
        <translation>Tab et Maj+Tab vont de contrôle en contrôle, vers le bas d&apos;une colonne puis de la suivante.
Alt et la lettre soulignée vont à ce contrôle&#xa0;: Alt+L trouve un lieu.
Ctrl+Tab et Ctrl+Maj+Tab ouvrent la section suivante et la précédente.
Dans la recherche, Entrée retient le lieu ou les coordonnées&#xa0;; Échap la vide.
Un clic sur la carte choisit ce lieu.
F1 montre ces touches&#xa0;; Ctrl+Q ou Alt+Q quitte.

Le manuel&#xa0;: «&#xa0;man declimap&#xa0;» dans un terminal.</translation>
    </message>
</context>
<context>
    <name>DeclinationChart</name>
    <message>
        <source>H &lt; %1 nT: compass unreliable</source>
        <translation>H &lt; %1 nT&#xa0;: boussole peu fiable</translation>
    </message>
    <message>
        <source>H &lt; %1 nT: caution</source>
        <translation>H &lt; %1 nT&#xa0;: prudence</translation>
    </message>
    <message>
        <source>dip pole on this date</source>
        <translation>pôle d&apos;inclinaison à cette date</translation>
    </message>
    <message>
        <source>dip poles&apos; track, a dot a year, %1–%2</source>
        <translation>trajet des pôles d&apos;inclinaison, un point par an, %1–%2</translation>
    </message>
    <message>
        <source>round the geographic pole: lines too close to draw</source>
        <translation>autour du pôle géographique&#xa0;: lignes trop serrées pour être tracées</translation>
    </message>
</context>
<context>
    <name>DeclinationText</name>
    <message>
        <source>%1 E</source>
        <comment>east of north</comment>
        <translation>%1 E</translation>
    </message>
    <message>
        <source>%1 W</source>
        <comment>west of north</comment>
        <translation>%1 O</translation>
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
        <translation>0′ par an</translation>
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
        <translation>près de %1</translation>
    </message>
    <message>
        <source>grid variation (polar grid, Greenwich) %1</source>
        <translation>déclinaison de grille (grille polaire, Greenwich) %1</translation>
    </message>
    <message>
        <source>Compass unreliable here: horizontal field only %1 nT</source>
        <translation>Boussole peu fiable ici&#xa0;: intensité horizontale de %1 nT seulement</translation>
    </message>
    <message>
        <source>Caution: weak horizontal field (%1 nT); compass less reliable</source>
        <translation>Prudence&#xa0;: faible intensité horizontale (%1 nT)&#xa0;; boussole moins fiable</translation>
    </message>
    <message>
        <source>Altitude outside the model&apos;s range (%1 to %2 km): result less accurate</source>
        <translation>Altitude hors du domaine du modèle (%1 à %2 km)&#xa0;: résultat moins précis</translation>
    </message>
    <message>
        <source>No result below %1 km: the model is not made for the Earth&apos;s interior</source>
        <translation>Aucun résultat sous %1 km&#xa0;: le modèle n&apos;est pas fait pour l&apos;intérieur de la Terre</translation>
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
        <translation>%1 E par an</translation>
    </message>
    <message>
        <source>%1 W a year</source>
        <comment>moving westward</comment>
        <translation>%1 O par an</translation>
    </message>
</context>
<context>
    <name>EdgeMarker</name>
    <message>
        <source>%1, north of the chart: show the Arctic view</source>
        <translation>%1, au nord de la carte&#xa0;: afficher la vue arctique</translation>
    </message>
    <message>
        <source>%1, south of the chart: show the Antarctic view</source>
        <translation>%1, au sud de la carte&#xa0;: afficher la vue antarctique</translation>
    </message>
</context>
<context>
    <name>GridChooser</name>
    <message>
        <source>Grid of the map</source>
        <translation>Quadrillage de la carte</translation>
    </message>
    <message>
        <source>the grid printed on the map in hand; type EPSG: and a number for any other grid</source>
        <translation>le quadrillage imprimé sur la carte en main{NB}; taper EPSG: et un numéro pour tout autre quadrillage</translation>
    </message>
    <message>
        <source>The grid printed on your map. Type EPSG:XXXX for another.</source>
        <translation>Le quadrillage imprimé sur votre carte. Taper EPSG:XXXX pour un autre.</translation>
    </message>
    <message>
        <source>Type a grid as EPSG: and its number, such as EPSG:27700.</source>
        <translation>Taper un quadrillage sous la forme EPSG: et son numéro, comme EPSG:27700.</translation>
    </message>
    <message>
        <source>Outside the area of %1: UTM/UPS shown.</source>
        <translation>Hors de la zone de %1&#xa0;: UTM/UPS affiché.</translation>
    </message>
    <message>
        <source>UTM/UPS</source>
        <translation>UTM/UPS</translation>
    </message>
    <message>
        <source>Universal Transverse Mercator, and UPS near the poles</source>
        <translation>Mercator transverse universelle, et UPS près des pôles</translation>
    </message>
</context>
<context>
    <name>GridSentence</name>
    <message>
        <source>%1: %2</source>
        <comment>grid name, a sentence about that grid</comment>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>UTM %1</source>
        <comment>a UTM zone</comment>
        <translation>UTM %1</translation>
    </message>
    <message>
        <source>%1 (%2 and %3, unit: %4)</source>
        <comment>a grid reference, its two axes and their unit</comment>
        <translation>%1 (%2 et %3, unité&#xa0;: %4)</translation>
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
        <translation>declimap ne peut pas lire les coefficients du World Magnetic Model et s&apos;arrête.

%1

Il a cherché WMM.COF dans le dossier&#xa0;:
%2

Placez-y un WMM.COF valide, ou lancez declimap depuis un dossier qui en contient un.</translation>
    </message>
</context>
<context>
    <name>MapDeclinationPart</name>
    <message>
        <source>&amp;Map&apos;s declination:</source>
        <translation>Déclinaison de la &amp;carte&#xa0;:</translation>
    </message>
    <message>
        <source>Map&apos;s declination</source>
        <translation>Déclinaison de la carte</translation>
    </message>
    <message>
        <source>the declination printed on a map, its year and, if printed, its annual change</source>
        <translation>la déclinaison imprimée sur une carte, son année et, si elle est imprimée, sa variation annuelle</translation>
    </message>
    <message>
        <source>The map&apos;s declination and the model&apos;s</source>
        <translation>La déclinaison de la carte et celle du modèle</translation>
    </message>
    <message>
        <source>Type what the map prints, to compare it with today&apos;s model.</source>
        <translation>Taper ce qu&apos;imprime la carte, pour le comparer au modèle d&apos;aujourd&apos;hui.</translation>
    </message>
    <message>
        <source>Not understood: %1.</source>
        <translation>Non compris&#xa0;: %1.</translation>
    </message>
    <message>
        <source>No place to compare at.</source>
        <translation>Aucun lieu où comparer.</translation>
    </message>
    <message>
        <source>On %1, the map: %2; %3: %4; difference %5.</source>
        <translation>Au %1, la carte&#xa0;: %2&#xa0;; %3&#xa0;: %4&#xa0;; écart %5.</translation>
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
        <translation>nord géographique</translation>
    </message>
    <message>
        <source>the star at the end of the line to true north</source>
        <translation>l&apos;étoile au bout de la ligne du nord géographique</translation>
    </message>
    <message>
        <source>GN</source>
        <translation>NQ</translation>
    </message>
    <message>
        <source>MN</source>
        <translation>NM</translation>
    </message>
    <message>
        <source>angles widened to be seen</source>
        <translation>angles élargis pour être visibles</translation>
    </message>
</context>
<context>
    <name>NorthsPanel</name>
    <message>
        <source>from true</source>
        <translation>nord géographique</translation>
    </message>
    <message>
        <source>from grid</source>
        <translation>nord du quadrillage</translation>
    </message>
    <message>
        <source>from magnetic</source>
        <translation>nord magnétique</translation>
    </message>
    <message>
        <source>degrees</source>
        <translation>degrés</translation>
    </message>
    <message>
        <source>mils</source>
        <translation>millièmes</translation>
    </message>
    <message>
        <source>&amp;Bearing</source>
        <translation>&amp;Azimut</translation>
    </message>
    <message>
        <source>Bearing from</source>
        <translation>Nord de référence</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>bearing</source>
        <translation>azimut</translation>
    </message>
    <message>
        <source>The three norths</source>
        <translation>Les trois nords</translation>
    </message>
    <message>
        <source>Map grid</source>
        <translation>Quadrillage de la carte</translation>
    </message>
    <message>
        <source>Bearing</source>
        <translation>Azimut</translation>
    </message>
    <message>
        <source>a bearing to convert, in the unit and from the north chosen beside it</source>
        <translation>un azimut à convertir, dans l&apos;unité et depuis le nord choisis à côté</translation>
    </message>
    <message>
        <source>The bearing from the other norths</source>
        <translation>L&apos;azimut depuis les autres nords</translation>
    </message>
    <message>
        <source>grid north on true north</source>
        <translation>nord du quadrillage confondu avec le nord géographique</translation>
    </message>
    <message>
        <source>grid north %1 of true north</source>
        <translation>nord du quadrillage à %1 du nord géographique</translation>
    </message>
    <message>
        <source>magnetic north on grid north</source>
        <translation>nord magnétique confondu avec le nord du quadrillage</translation>
    </message>
    <message>
        <source>magnetic north %1 of grid north</source>
        <translation>nord magnétique à %1 du nord du quadrillage</translation>
    </message>
    <message>
        <source>Zone %1 · MGRS %2</source>
        <translation>Zone %1 · MGRS %2</translation>
    </message>
    <message>
        <source>Magnetic north %1 of true north</source>
        <translation>Nord magnétique à %1 du nord géographique</translation>
    </message>
    <message>
        <source>Type a bearing from 0 to 6400 mils.</source>
        <translation>Taper un azimut de 0 à 6400 millièmes.</translation>
    </message>
    <message>
        <source>Type a bearing from 0 to 360°.</source>
        <translation>Taper un azimut de 0 à 360°.</translation>
    </message>
    <message>
        <source>No place to convert the bearing at.</source>
        <translation>Aucun lieu où convertir l&apos;azimut.</translation>
    </message>
    <message>
        <source>%1 mils</source>
        <translation>%1 millièmes</translation>
    </message>
    <message>
        <source>%1°</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>True</source>
        <translation>Géographique</translation>
    </message>
    <message>
        <source>Magnetic</source>
        <translation>Magnétique</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Grid (%1)</source>
        <comment>the grid&apos;s name</comment>
        <translation>Quadrillage (%1)</translation>
    </message>
</context>
<context>
    <name>PlaceSearch</name>
    <message>
        <source>&amp;Find a place</source>
        <translation>Trouver un &amp;lieu</translation>
    </message>
    <message>
        <source>Name or coordinates</source>
        <translation>Nom ou coordonnées</translation>
    </message>
    <message>
        <source>Find a place</source>
        <translation>Trouver un lieu</translation>
    </message>
    <message>
        <source>a place name, or latitude and longitude in decimals or in degrees, minutes and seconds</source>
        <translation>un nom de lieu, ou la latitude et la longitude en décimales ou en degrés, minutes et secondes</translation>
    </message>
    <message>
        <source>Places found</source>
        <translation>Lieux trouvés</translation>
    </message>
    <message>
        <source>place names unavailable: %1</source>
        <translation>noms de lieux indisponibles&#xa0;: %1</translation>
    </message>
    <message>
        <source>Not a latitude and a longitude.</source>
        <translation>Ce n&apos;est pas une latitude et une longitude.</translation>
    </message>
    <message>
        <source>One coordinate only: give a latitude and a longitude.</source>
        <translation>Une seule coordonnée&#xa0;: donner une latitude et une longitude.</translation>
    </message>
    <message>
        <source>More than two coordinates.</source>
        <translation>Plus de deux coordonnées.</translation>
    </message>
    <message>
        <source>Ambiguous commas: separate latitude and longitude with &quot;;&quot;.</source>
        <translation>Virgules ambiguës&#xa0;: séparer latitude et longitude par «&#xa0;;&#xa0;».</translation>
    </message>
    <message>
        <source>A sign and N, S, E or W together: use one or the other.</source>
        <translation>Un signe et N, S, E ou W ensemble&#xa0;: utiliser l&apos;un ou l&apos;autre.</translation>
    </message>
    <message>
        <source>N, S, E or W on one coordinate only.</source>
        <translation>N, S, E ou W sur une seule coordonnée.</translation>
    </message>
    <message>
        <source>Two latitudes (N or S on both).</source>
        <translation>Deux latitudes (N ou S sur les deux).</translation>
    </message>
    <message>
        <source>Two longitudes (E or W on both).</source>
        <translation>Deux longitudes (E ou W sur les deux).</translation>
    </message>
    <message>
        <source>Degrees, minutes and seconds out of order.</source>
        <translation>Degrés, minutes et secondes dans le désordre.</translation>
    </message>
    <message>
        <source>Decimals only on the last of degrees, minutes, seconds.</source>
        <translation>Décimales seulement sur le dernier des degrés, minutes, secondes.</translation>
    </message>
    <message>
        <source>Minutes must be below 60.</source>
        <translation>Les minutes doivent être inférieures à 60.</translation>
    </message>
    <message>
        <source>Seconds must be below 60.</source>
        <translation>Les secondes doivent être inférieures à 60.</translation>
    </message>
    <message>
        <source>Latitude beyond 90°.</source>
        <translation>Latitude au-delà de 90°.</translation>
    </message>
    <message>
        <source>Longitude beyond 180°.</source>
        <translation>Longitude au-delà de 180°.</translation>
    </message>
    <message>
        <source>MGRS %1, %2: Return takes them.</source>
        <translation>MGRS %1, %2&#xa0;: Entrée les prend.</translation>
    </message>
    <message>
        <source>%1, %2: Return takes them.</source>
        <translation>%1, %2&#xa0;: Entrée les prend.</translation>
    </message>
    <message>
        <source>Loading place names…</source>
        <translation>Chargement des noms de lieux…</translation>
    </message>
    <message>
        <source>No place named “%1”.</source>
        <translation>Aucun lieu nommé «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>MGRS &apos;%1&apos; (grid square)</source>
        <translation>MGRS «&#xa0;%1&#xa0;» (carré du quadrillage)</translation>
    </message>
    <message>
        <source>Near %1</source>
        <translation>Près de %1</translation>
    </message>
    <message>
        <source>Taken: %1 — not an exact name</source>
        <translation>Retenu&#xa0;: %1 — pas un nom exact</translation>
    </message>
    <message>
        <source>No place named “%1”; did you mean %2?</source>
        <extracomment>%2 lists places, each &quot;name, region, country&quot;, joined by &quot;; &quot;.</extracomment>
        <translation>Aucun lieu nommé «&#xa0;%1&#xa0;»&#xa0;; vouliez-vous dire %2&#xa0;?</translation>
    </message>
</context>
<context>
    <name>ThroughTimePanel</name>
    <message>
        <source>Bearing &amp;carried to:</source>
        <translation>Azimut &amp;reporté au&#xa0;:</translation>
    </message>
    <message>
        <source>Date the bearing is carried to</source>
        <translation>Date à laquelle l&apos;azimut est reporté</translation>
    </message>
    <message>
        <source>The bearing on the other date</source>
        <translation>L&apos;azimut à l&apos;autre date</translation>
    </message>
    <message>
        <source>The whole field</source>
        <translation>Le champ complet</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 %2°  %3°/yr</source>
        <translation>%1 %2°  %3°/an</translation>
    </message>
    <message>
        <source>%1 %2 nT  %3 nT/yr</source>
        <translation>%1 %2 nT  %3 nT/an</translation>
    </message>
    <message>
        <source>A bearing typed beside the three norths is carried here.</source>
        <translation>Un azimut tapé à côté des trois nords est reporté ici.</translation>
    </message>
    <message>
        <source>No model for %1.</source>
        <translation>Aucun modèle pour le %1.</translation>
    </message>
    <message>
        <source>%1 mils</source>
        <translation>%1 millièmes</translation>
    </message>
    <message>
        <source>%1°</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>True %1; magnetic on %2: %3 (%4)</source>
        <translation>Géographique %1&#xa0;; magnétique au %2&#xa0;: %3 (%4)</translation>
    </message>
    <message>
        <source>Date refused</source>
        <translation>Date refusée</translation>
    </message>
</context>
<context>
    <name>TimePlot</name>
    <message>
        <source>%1: %2° (%3)</source>
        <translation>%1&#xa0;: %2° (%3)</translation>
    </message>
    <message>
        <source>Declination through time</source>
        <translation>Déclinaison au fil du temps</translation>
    </message>
    <message>
        <source>no model for %1 in the library</source>
        <comment>years, 2030–2039</comment>
        <translation>aucun modèle pour %1 dans la bibliothèque</translation>
    </message>
    <message>
        <source>%1° E</source>
        <comment>east of true north</comment>
        <translation>%1° E</translation>
    </message>
    <message>
        <source>%1° W</source>
        <comment>west of true north</comment>
        <translation>%1° O</translation>
    </message>
    <message>
        <source>From %1° in %2 to %3° in %4, east positive</source>
        <translation>De %1° en %2 à %3° en %4, positif vers l&apos;est</translation>
    </message>
</context>
<context>
    <name>ui::ExpiryNotice</name>
    <message>
        <source>In a terminal: cd %1 &amp;&amp; declimap</source>
        <translation>Dans un terminal&#xa0;: cd %1 &amp;&amp; declimap</translation>
    </message>
    <message>
        <source>In a terminal: cd share/declimap/models/%1 &amp;&amp; declimap</source>
        <translation>Dans un terminal&#xa0;: cd share/declimap/models/%1 &amp;&amp; declimap</translation>
    </message>
    <message>
        <source>NIMA is now the National Geospatial-Intelligence Agency (NGA).</source>
        <translation>La NIMA s&apos;appelle désormais National Geospatial-Intelligence Agency (NGA).</translation>
    </message>
    <message>
        <source>Each new World Magnetic Model is public and free to use.</source>
        <translation>Chaque nouveau World Magnetic Model est public et libre d&apos;emploi.</translation>
    </message>
    <message>
        <source>Today&apos;s model, %1, ships with declimap.</source>
        <translation>Le modèle actuel, %1, est fourni avec declimap.</translation>
    </message>
    <message>
        <source>To use it, choose &quot;Declimap (WMM-2025)&quot; in the desktop menu,</source>
        <translation>Pour l&apos;utiliser, choisir «&#xa0;Declimap (WMM-2025)&#xa0;» dans le menu du bureau,</translation>
    </message>
    <message>
        <source>or start declimap in the folder that holds it.</source>
        <translation>ou lancer declimap dans le dossier qui le contient.</translation>
    </message>
</context>
<context>
    <name>ui::LargeChart</name>
    <message>
        <source>&amp;Whole view</source>
        <translation>&amp;Vue entière</translation>
    </message>
    <message>
        <source>The whole chart again (Home)</source>
        <translation>De nouveau toute la carte (Origine)</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exporter…</translation>
    </message>
    <message>
        <source>Save what is shown as a PNG image or an SVG drawing (Ctrl+S)</source>
        <translation>Enregistrer ce qui est affiché en image PNG ou en dessin SVG (Ctrl+S)</translation>
    </message>
    <message>
        <source>The wheel zooms, a drag moves it, Home shows the whole chart.</source>
        <translation>La molette zoome, un glisser la déplace, Origine montre toute la carte.</translation>
    </message>
    <message>
        <source>Under the pointer</source>
        <translation>Sous le pointeur</translation>
    </message>
    <message>
        <source>Declination chart</source>
        <translation>Carte de la déclinaison</translation>
    </message>
    <message>
        <source>Declination chart — %1</source>
        <translation>Carte de la déclinaison — %1</translation>
    </message>
    <message>
        <source>Point at the chart to read the declination there; a click takes the place.</source>
        <translation>Pointer la carte pour y lire la déclinaison&#xa0;; un clic retient le lieu.</translation>
    </message>
    <message>
        <source>Declination %1 at latitude %2, longitude %3</source>
        <translation>Déclinaison %1 à la latitude %2, longitude %3</translation>
    </message>
    <message>
        <source>no chart is shown</source>
        <translation>aucune carte n&apos;est affichée</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>impossible d&apos;écrire %1</translation>
    </message>
    <message>
        <source>the chart cannot be drawn</source>
        <translation>la carte ne peut pas être tracée</translation>
    </message>
    <message>
        <source>Export the chart</source>
        <translation>Exporter la carte</translation>
    </message>
    <message>
        <source>PNG image (*.png);;SVG drawing (*.svg)</source>
        <translation>Image PNG (*.png);;Dessin SVG (*.svg)</translation>
    </message>
    <message>
        <source>The chart was not exported: %1.</source>
        <translation>La carte n&apos;a pas été exportée&#xa0;: %1.</translation>
    </message>
</context>
<context>
    <name>ui::ResultView</name>
    <message>
        <source>latitude empty: computed for 0°</source>
        <translation>latitude vide&#xa0;: calcul pour 0°</translation>
    </message>
    <message>
        <source>longitude empty: computed for 0°</source>
        <translation>longitude vide&#xa0;: calcul pour 0°</translation>
    </message>
    <message>
        <source>latitude &quot;%1&quot; unfinished: computed for 0°</source>
        <translation>latitude «&#xa0;%1&#xa0;» inachevée&#xa0;: calcul pour 0°</translation>
    </message>
    <message>
        <source>longitude &quot;%1&quot; unfinished: computed for 0°</source>
        <translation>longitude «&#xa0;%1&#xa0;» inachevée&#xa0;: calcul pour 0°</translation>
    </message>
</context>
</TS>
