<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>ChartLink</name>
    <message>
        <source>Large chart</source>
        <translation>Mapa grande</translation>
    </message>
    <message>
        <source>The chart in a window of its own, to zoom and export (Ctrl+L)</source>
        <translation>El mapa en una ventana propia, para ampliar y exportar (Ctrl+L)</translation>
    </message>
    <message>
        <source>opens the chart in a window of its own (Ctrl+L)</source>
        <translation>abre el mapa en una ventana propia (Ctrl+L)</translation>
    </message>
</context>
<context>
    <name>ChartViewSwitch</name>
    <message>
        <source>Chart &amp;view:</source>
        <translation>&amp;Vista del mapa:</translation>
    </message>
    <message>
        <source>World</source>
        <translation>Mundo</translation>
    </message>
    <message>
        <source>Arctic</source>
        <translation>Ártico</translation>
    </message>
    <message>
        <source>Antarctic</source>
        <translation>Antártida</translation>
    </message>
    <message>
        <source>The world on Mercator&apos;s projection, 70° S to 70° N</source>
        <translation>El mundo en proyección de Mercator, de 70° S a 70° N</translation>
    </message>
    <message>
        <source>The Arctic from above the North Pole, to 50° N</source>
        <translation>El Ártico visto desde el polo norte, hasta 50° N</translation>
    </message>
    <message>
        <source>The Antarctic from above the South Pole, to 50° S</source>
        <translation>La Antártida vista desde el polo sur, hasta 50° S</translation>
    </message>
    <message>
        <source>Chart view</source>
        <translation>Vista del mapa</translation>
    </message>
    <message>
        <source>the world on Mercator&apos;s projection, or the Arctic or the Antarctic seen from above its pole</source>
        <translation>el mundo en proyección de Mercator, o el Ártico o la Antártida vistos desde su polo</translation>
    </message>
    <message>
        <source>Arctic declination chart, north of 50° N</source>
        <translation>Mapa de declinación del Ártico, al norte de 50° N</translation>
    </message>
    <message>
        <source>Antarctic declination chart, south of 50° S</source>
        <translation>Mapa de declinación de la Antártida, al sur de 50° S</translation>
    </message>
    <message>
        <source>World declination chart</source>
        <translation>Mapa de declinación del mundo</translation>
    </message>
    <message>
        <source>Lines of equal magnetic declination; click a place to compute its declination.</source>
        <translation>Líneas de igual declinación magnética (isógonas); haga clic en un lugar para calcular su declinación.</translation>
    </message>
</context>
<context>
    <name>CompassWarning</name>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Compass warning</source>
        <translation>Advertencia de brújula</translation>
    </message>
</context>
<context>
    <name>DatePanel</name>
    <message>
        <source>%1 is the last day with a model</source>
        <translation>%1 es el último día con un modelo</translation>
    </message>
    <message>
        <source>%1: no model after %2</source>
        <comment>a day typed, the last day</comment>
        <translation>%1: ningún modelo después del %2</translation>
    </message>
    <message>
        <source>%1 is the first day with a model</source>
        <translation>%1 es el primer día con un modelo</translation>
    </message>
    <message>
        <source>%1: no model before %2</source>
        <comment>a day typed, the first day</comment>
        <translation>%1: ningún modelo antes del %2</translation>
    </message>
    <message>
        <source>%1: no such day</source>
        <comment>a day typed</comment>
        <translation>%1: ese día no existe</translation>
    </message>
    <message>
        <source>No model for this day</source>
        <translation>Ningún modelo para este día</translation>
    </message>
    <message>
        <source>&amp;Date</source>
        <translation>&amp;Fecha</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Date refused</source>
        <translation>Fecha rechazada</translation>
    </message>
    <message>
        <source>%1: not a date; type 2024-12-31, 20241231 or %2</source>
        <comment>a text typed, the locale&apos;s short date</comment>
        <translation>%1: no es una fecha; escriba 2024-12-31, 20241231 o %2</translation>
    </message>
    <message>
        <source>year-month-day, %1 to %2; type a date, or step a part with Up and Down</source>
        <translation>año-mes-día, del %1 al %2; escriba una fecha, o cambie una parte con Arriba y Abajo</translation>
    </message>
</context>
<context>
    <name>DeclinaisonForm</name>
    <message>
        <source>Calcul Declination</source>
        <translation>Cálculo de la declinación</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Alt+Q</source>
        <translation>Alt+S</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Latitude&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Latitud&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Longitude&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Longitud&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;                       Year&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;                       Año&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Variation&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Declinación&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p align=&quot;center&quot;&gt;Altitude&lt;/p&gt;</source>
        <translation>&lt;p align=&quot;center&quot;&gt;Altitud&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;#aa0000&quot;&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;#aa0000&quot;&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitud</translation>
    </message>
    <message>
        <source>degrees north</source>
        <translation>grados norte</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Longitud</translation>
    </message>
    <message>
        <source>degrees east</source>
        <translation>grados este</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Año</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitud</translation>
    </message>
    <message>
        <source>metres</source>
        <translation>metros</translation>
    </message>
    <message>
        <source>%1 left out: %2</source>
        <translation>%1 descartado: %2</translation>
    </message>
    <message>
        <source>No model for %1: the library covers %2.</source>
        <translation>Ningún modelo para el %1: la biblioteca cubre %2.</translation>
    </message>
    <message>
        <source>Map and compass</source>
        <translation>Mapa y brújula</translation>
    </message>
    <message>
        <source>Through time</source>
        <translation>A lo largo del tiempo</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Variation: none</source>
        <translation>Declinación: ninguna</translation>
    </message>
    <message>
        <source>Variation: %1°, %2</source>
        <translation>Declinación: %1°, %2</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Teclas</translation>
    </message>
    <message>
        <source>Tab and Shift+Tab go from control to control, down one column and then the next.
Alt with the underlined letter goes to that control: Alt+F finds a place.
Ctrl+Tab and Ctrl+Shift+Tab open the next and the previous section.
In the search, Return takes the place or coordinates; Escape empties it.
A click on the chart picks that place.
F1 shows these keys; Ctrl+Q or Alt+Q quits.

The manual: &quot;man declimap&quot; in a terminal.</source>
        <translation>Tab y Mayús+Tab van de control en control, bajando por una columna y luego por la siguiente.
Alt con la letra subrayada va a ese control: Alt+B busca un lugar.
Ctrl+Tab y Ctrl+Mayús+Tab abren la sección siguiente y la anterior.
En la búsqueda, Intro toma el lugar o las coordenadas; Esc la vacía.
Un clic en el mapa elige ese lugar.
F1 muestra estas teclas; Ctrl+Q o Alt+S sale.

El manual: «man declimap» en un terminal.</translation>
    </message>
</context>
<context>
    <name>DeclinationChart</name>
    <message>
        <source>H &lt; %1 nT: compass unreliable</source>
        <translation>H &lt; %1 nT: brújula poco fiable</translation>
    </message>
    <message>
        <source>H &lt; %1 nT: caution</source>
        <translation>H &lt; %1 nT: precaución</translation>
    </message>
    <message>
        <source>dip pole on this date</source>
        <translation>polo de inclinación en esta fecha</translation>
    </message>
    <message>
        <source>dip poles&apos; track, a dot a year, %1–%2</source>
        <translation>recorrido de los polos de inclinación, un punto al año, %1–%2</translation>
    </message>
    <message>
        <source>round the geographic pole: lines too close to draw</source>
        <translation>alrededor del polo geográfico: líneas demasiado juntas para dibujarlas</translation>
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
        <translation>0′ al año</translation>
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
        <translation>cerca de %1</translation>
    </message>
    <message>
        <source>grid variation (polar grid, Greenwich) %1</source>
        <translation>declinación de cuadrícula (cuadrícula polar, Greenwich) %1</translation>
    </message>
    <message>
        <source>Compass unreliable here: horizontal field only %1 nT</source>
        <translation>Brújula poco fiable aquí: intensidad horizontal de solo %1 nT</translation>
    </message>
    <message>
        <source>Caution: weak horizontal field (%1 nT); compass less reliable</source>
        <translation>Precaución: intensidad horizontal débil (%1 nT); brújula menos fiable</translation>
    </message>
    <message>
        <source>Altitude outside the model&apos;s range (%1 to %2 km): result less accurate</source>
        <translation>Altitud fuera del rango del modelo (%1 a %2 km): resultado menos preciso</translation>
    </message>
    <message>
        <source>No result below %1 km: the model is not made for the Earth&apos;s interior</source>
        <translation>Ningún resultado por debajo de %1 km: el modelo no está hecho para el interior de la Tierra</translation>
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
        <translation>%1 E al año</translation>
    </message>
    <message>
        <source>%1 W a year</source>
        <comment>moving westward</comment>
        <translation>%1 O al año</translation>
    </message>
</context>
<context>
    <name>EdgeMarker</name>
    <message>
        <source>%1, north of the chart: show the Arctic view</source>
        <translation>%1, al norte del mapa: mostrar la vista ártica</translation>
    </message>
    <message>
        <source>%1, south of the chart: show the Antarctic view</source>
        <translation>%1, al sur del mapa: mostrar la vista antártica</translation>
    </message>
</context>
<context>
    <name>GridChooser</name>
    <message>
        <source>Grid of the map</source>
        <translation>Cuadrícula del mapa</translation>
    </message>
    <message>
        <source>the grid printed on the map in hand; type EPSG: and a number for any other grid</source>
        <translation>la cuadrícula impresa en el mapa; escriba EPSG: y un número para otra cuadrícula</translation>
    </message>
    <message>
        <source>The grid printed on your map. Type EPSG:XXXX for another.</source>
        <translation>La cuadrícula de su mapa. Escriba EPSG:XXXX para otra.</translation>
    </message>
    <message>
        <source>Type a grid as EPSG: and its number, such as EPSG:27700.</source>
        <translation>Escriba una cuadrícula como EPSG: y su número, como EPSG:27700.</translation>
    </message>
    <message>
        <source>Outside the area of %1: UTM/UPS shown.</source>
        <translation>Fuera del área de %1: se muestra UTM/UPS.</translation>
    </message>
    <message>
        <source>UTM/UPS</source>
        <translation>UTM/UPS</translation>
    </message>
    <message>
        <source>Universal Transverse Mercator, and UPS near the poles</source>
        <translation>Universal Transversa de Mercator, y UPS cerca de los polos</translation>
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
        <translation>%1 (%2 y %3, unidad: %4)</translation>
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
        <translation>declimap no puede leer los coeficientes del World Magnetic Model y termina.

%1

Buscó WMM.COF en la carpeta:
%2

Ponga allí un WMM.COF válido, o inicie declimap desde una carpeta que contenga uno.</translation>
    </message>
</context>
<context>
    <name>MapDeclinationPart</name>
    <message>
        <source>&amp;Map&apos;s declination:</source>
        <translation>Declinación del &amp;mapa:</translation>
    </message>
    <message>
        <source>Map&apos;s declination</source>
        <translation>Declinación del mapa</translation>
    </message>
    <message>
        <source>the declination printed on a map, its year and, if printed, its annual change</source>
        <translation>la declinación impresa en un mapa, su año y, si figura, su variación anual</translation>
    </message>
    <message>
        <source>The map&apos;s declination and the model&apos;s</source>
        <translation>La declinación del mapa y la del modelo</translation>
    </message>
    <message>
        <source>Type what the map prints, to compare it with today&apos;s model.</source>
        <translation>Escriba lo que indica el mapa para compararlo con el modelo actual.</translation>
    </message>
    <message>
        <source>Not understood: %1.</source>
        <translation>No entendido: %1.</translation>
    </message>
    <message>
        <source>No place to compare at.</source>
        <translation>Ningún lugar donde comparar.</translation>
    </message>
    <message>
        <source>On %1, the map: %2; %3: %4; difference %5.</source>
        <translation>El %1, el mapa: %2; %3: %4; diferencia %5.</translation>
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
        <translation>norte geográfico</translation>
    </message>
    <message>
        <source>the star at the end of the line to true north</source>
        <translation>la estrella al final de la línea del norte geográfico</translation>
    </message>
    <message>
        <source>GN</source>
        <translation>NC</translation>
    </message>
    <message>
        <source>MN</source>
        <translation>NM</translation>
    </message>
    <message>
        <source>angles widened to be seen</source>
        <translation>ángulos ampliados para que se vean</translation>
    </message>
</context>
<context>
    <name>NorthsPanel</name>
    <message>
        <source>from true</source>
        <translation>norte geográfico</translation>
    </message>
    <message>
        <source>from grid</source>
        <translation>norte de cuadrícula</translation>
    </message>
    <message>
        <source>from magnetic</source>
        <translation>norte magnético</translation>
    </message>
    <message>
        <source>degrees</source>
        <translation>grados</translation>
    </message>
    <message>
        <source>mils</source>
        <translation>milésimas</translation>
    </message>
    <message>
        <source>&amp;Bearing</source>
        <translation>&amp;Rumbo</translation>
    </message>
    <message>
        <source>Bearing from</source>
        <translation>Norte de referencia</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>bearing</source>
        <translation>rumbo</translation>
    </message>
    <message>
        <source>The three norths</source>
        <translation>Los tres nortes</translation>
    </message>
    <message>
        <source>Map grid</source>
        <translation>Cuadrícula del mapa</translation>
    </message>
    <message>
        <source>Bearing</source>
        <translation>Rumbo</translation>
    </message>
    <message>
        <source>a bearing to convert, in the unit and from the north chosen beside it</source>
        <translation>un rumbo que convertir, en la unidad y desde el norte elegidos al lado</translation>
    </message>
    <message>
        <source>The bearing from the other norths</source>
        <translation>El rumbo desde los otros nortes</translation>
    </message>
    <message>
        <source>grid north on true north</source>
        <translation>norte de cuadrícula igual al norte geográfico</translation>
    </message>
    <message>
        <source>grid north %1 of true north</source>
        <translation>norte de cuadrícula a %1 del norte geográfico</translation>
    </message>
    <message>
        <source>magnetic north on grid north</source>
        <translation>norte magnético igual al norte de cuadrícula</translation>
    </message>
    <message>
        <source>magnetic north %1 of grid north</source>
        <translation>norte magnético a %1 del norte de cuadrícula</translation>
    </message>
    <message>
        <source>Zone %1 · MGRS %2</source>
        <translation>Zona %1 · MGRS %2</translation>
    </message>
    <message>
        <source>Magnetic north %1 of true north</source>
        <translation>Norte magnético a %1 del norte geográfico</translation>
    </message>
    <message>
        <source>Type a bearing from 0 to 6400 mils.</source>
        <translation>Escriba un rumbo de 0 a 6400 milésimas.</translation>
    </message>
    <message>
        <source>Type a bearing from 0 to 360°.</source>
        <translation>Escriba un rumbo de 0 a 360°.</translation>
    </message>
    <message>
        <source>No place to convert the bearing at.</source>
        <translation>Ningún lugar donde convertir el rumbo.</translation>
    </message>
    <message>
        <source>%1 mils</source>
        <translation>%1 milésimas</translation>
    </message>
    <message>
        <source>%1°</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>True</source>
        <translation>Geográfico</translation>
    </message>
    <message>
        <source>Magnetic</source>
        <translation>Magnético</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Grid (%1)</source>
        <comment>the grid&apos;s name</comment>
        <translation>Cuadrícula (%1)</translation>
    </message>
</context>
<context>
    <name>PlaceSearch</name>
    <message>
        <source>&amp;Find a place</source>
        <translation>&amp;Buscar un lugar</translation>
    </message>
    <message>
        <source>Name or coordinates</source>
        <translation>Nombre o coordenadas</translation>
    </message>
    <message>
        <source>Find a place</source>
        <translation>Buscar un lugar</translation>
    </message>
    <message>
        <source>a place name, or latitude and longitude in decimals or in degrees, minutes and seconds</source>
        <translation>un nombre de lugar, o latitud y longitud en decimales o en grados, minutos y segundos</translation>
    </message>
    <message>
        <source>Places found</source>
        <translation>Lugares encontrados</translation>
    </message>
    <message>
        <source>place names unavailable: %1</source>
        <translation>nombres de lugar no disponibles: %1</translation>
    </message>
    <message>
        <source>Not a latitude and a longitude.</source>
        <translation>No es una latitud y una longitud.</translation>
    </message>
    <message>
        <source>One coordinate only: give a latitude and a longitude.</source>
        <translation>Una sola coordenada: indique una latitud y una longitud.</translation>
    </message>
    <message>
        <source>More than two coordinates.</source>
        <translation>Más de dos coordenadas.</translation>
    </message>
    <message>
        <source>Ambiguous commas: separate latitude and longitude with &quot;;&quot;.</source>
        <translation>Comas ambiguas: separe latitud y longitud con «;».</translation>
    </message>
    <message>
        <source>A sign and N, S, E or W together: use one or the other.</source>
        <translation>Un signo y N, S, E o W juntos: use uno u otro.</translation>
    </message>
    <message>
        <source>N, S, E or W on one coordinate only.</source>
        <translation>N, S, E o W en una sola coordenada.</translation>
    </message>
    <message>
        <source>Two latitudes (N or S on both).</source>
        <translation>Dos latitudes (N o S en ambas).</translation>
    </message>
    <message>
        <source>Two longitudes (E or W on both).</source>
        <translation>Dos longitudes (E o W en ambas).</translation>
    </message>
    <message>
        <source>Degrees, minutes and seconds out of order.</source>
        <translation>Grados, minutos y segundos desordenados.</translation>
    </message>
    <message>
        <source>Decimals only on the last of degrees, minutes, seconds.</source>
        <translation>Decimales solo en el último de grados, minutos, segundos.</translation>
    </message>
    <message>
        <source>Minutes must be below 60.</source>
        <translation>Los minutos deben ser menores que 60.</translation>
    </message>
    <message>
        <source>Seconds must be below 60.</source>
        <translation>Los segundos deben ser menores que 60.</translation>
    </message>
    <message>
        <source>Latitude beyond 90°.</source>
        <translation>Latitud más allá de 90°.</translation>
    </message>
    <message>
        <source>Longitude beyond 180°.</source>
        <translation>Longitud más allá de 180°.</translation>
    </message>
    <message>
        <source>MGRS %1, %2: Return takes them.</source>
        <translation>MGRS %1, %2: Intro las toma.</translation>
    </message>
    <message>
        <source>%1, %2: Return takes them.</source>
        <translation>%1, %2: Intro las toma.</translation>
    </message>
    <message>
        <source>Loading place names…</source>
        <translation>Cargando nombres de lugar…</translation>
    </message>
    <message>
        <source>No place named “%1”.</source>
        <translation>Ningún lugar llamado «%1».</translation>
    </message>
    <message>
        <source>MGRS &apos;%1&apos; (grid square)</source>
        <translation>MGRS «%1» (cuadrado de cuadrícula)</translation>
    </message>
    <message>
        <source>Near %1</source>
        <translation>Cerca de %1</translation>
    </message>
    <message>
        <source>Taken: %1 — not an exact name</source>
        <translation>Tomado: %1 — no es un nombre exacto</translation>
    </message>
    <message>
        <source>No place named “%1”; did you mean %2?</source>
        <extracomment>%2 lists places, each &quot;name, region, country&quot;, joined by &quot;; &quot;.</extracomment>
        <translation>Ningún lugar llamado «%1»; ¿quería decir %2?</translation>
    </message>
</context>
<context>
    <name>ThroughTimePanel</name>
    <message>
        <source>Bearing &amp;carried to:</source>
        <translation>Rumbo &amp;trasladado al:</translation>
    </message>
    <message>
        <source>Date the bearing is carried to</source>
        <translation>Fecha a la que se traslada el rumbo</translation>
    </message>
    <message>
        <source>The bearing on the other date</source>
        <translation>El rumbo en la otra fecha</translation>
    </message>
    <message>
        <source>The whole field</source>
        <translation>El campo completo</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 %2°  %3°/yr</source>
        <translation>%1 %2°  %3°/año</translation>
    </message>
    <message>
        <source>%1 %2 nT  %3 nT/yr</source>
        <translation>%1 %2 nT  %3 nT/año</translation>
    </message>
    <message>
        <source>A bearing typed beside the three norths is carried here.</source>
        <translation>Un rumbo escrito junto a los tres nortes se traslada aquí.</translation>
    </message>
    <message>
        <source>No model for %1.</source>
        <translation>Ningún modelo para el %1.</translation>
    </message>
    <message>
        <source>%1 mils</source>
        <translation>%1 milésimas</translation>
    </message>
    <message>
        <source>%1°</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>True %1; magnetic on %2: %3 (%4)</source>
        <translation>Geográfico %1; magnético el %2: %3 (%4)</translation>
    </message>
    <message>
        <source>Date refused</source>
        <translation>Fecha rechazada</translation>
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
        <translation>Declinación a lo largo del tiempo</translation>
    </message>
    <message>
        <source>no model for %1 in the library</source>
        <comment>years, 2030–2039</comment>
        <translation>ningún modelo para %1 en la biblioteca</translation>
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
        <translation>De %1° en %2 a %3° en %4, positivo hacia el este</translation>
    </message>
</context>
<context>
    <name>ui::ExpiryNotice</name>
    <message>
        <source>In a terminal: cd %1 &amp;&amp; declimap</source>
        <translation>En un terminal: cd %1 &amp;&amp; declimap</translation>
    </message>
    <message>
        <source>In a terminal: cd share/declimap/models/%1 &amp;&amp; declimap</source>
        <translation>En un terminal: cd share/declimap/models/%1 &amp;&amp; declimap</translation>
    </message>
    <message>
        <source>NIMA is now the National Geospatial-Intelligence Agency (NGA).</source>
        <translation>La NIMA es ahora la National Geospatial-Intelligence Agency (NGA).</translation>
    </message>
    <message>
        <source>Each new World Magnetic Model is public and free to use.</source>
        <translation>Cada nuevo World Magnetic Model es público y de uso libre.</translation>
    </message>
    <message>
        <source>Today&apos;s model, %1, ships with declimap.</source>
        <translation>El modelo actual, %1, viene con declimap.</translation>
    </message>
    <message>
        <source>To use it, choose &quot;Declimap (WMM-2025)&quot; in the desktop menu,</source>
        <translation>Para usarlo, elija «Declimap (WMM-2025)» en el menú del escritorio,</translation>
    </message>
    <message>
        <source>or start declimap in the folder that holds it.</source>
        <translation>o inicie declimap en la carpeta que lo contiene.</translation>
    </message>
</context>
<context>
    <name>ui::LargeChart</name>
    <message>
        <source>&amp;Whole view</source>
        <translation>&amp;Vista completa</translation>
    </message>
    <message>
        <source>The whole chart again (Home)</source>
        <translation>De nuevo el mapa entero (Inicio)</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exportar…</translation>
    </message>
    <message>
        <source>Save what is shown as a PNG image or an SVG drawing (Ctrl+S)</source>
        <translation>Guardar lo que se muestra como imagen PNG o dibujo SVG (Ctrl+S)</translation>
    </message>
    <message>
        <source>The wheel zooms, a drag moves it, Home shows the whole chart.</source>
        <translation>La rueda amplía, arrastrar lo desplaza, Inicio muestra el mapa entero.</translation>
    </message>
    <message>
        <source>Under the pointer</source>
        <translation>Bajo el puntero</translation>
    </message>
    <message>
        <source>Declination chart</source>
        <translation>Mapa de declinación</translation>
    </message>
    <message>
        <source>Declination chart — %1</source>
        <translation>Mapa de declinación — %1</translation>
    </message>
    <message>
        <source>Point at the chart to read the declination there; a click takes the place.</source>
        <translation>Señale el mapa para leer allí la declinación; un clic toma el lugar.</translation>
    </message>
    <message>
        <source>Declination %1 at latitude %2, longitude %3</source>
        <translation>Declinación %1 en latitud %2, longitud %3</translation>
    </message>
    <message>
        <source>no chart is shown</source>
        <translation>no se muestra ningún mapa</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>no se puede escribir %1</translation>
    </message>
    <message>
        <source>the chart cannot be drawn</source>
        <translation>el mapa no se puede dibujar</translation>
    </message>
    <message>
        <source>Export the chart</source>
        <translation>Exportar el mapa</translation>
    </message>
    <message>
        <source>PNG image (*.png);;SVG drawing (*.svg)</source>
        <translation>Imagen PNG (*.png);;Dibujo SVG (*.svg)</translation>
    </message>
    <message>
        <source>The chart was not exported: %1.</source>
        <translation>El mapa no se exportó: %1.</translation>
    </message>
</context>
<context>
    <name>ui::ResultView</name>
    <message>
        <source>latitude empty: computed for 0°</source>
        <translation>latitud vacía: calculado para 0°</translation>
    </message>
    <message>
        <source>longitude empty: computed for 0°</source>
        <translation>longitud vacía: calculado para 0°</translation>
    </message>
    <message>
        <source>latitude &quot;%1&quot; unfinished: computed for 0°</source>
        <translation>latitud «%1» incompleta: calculado para 0°</translation>
    </message>
    <message>
        <source>longitude &quot;%1&quot; unfinished: computed for 0°</source>
        <translation>longitud «%1» incompleta: calculado para 0°</translation>
    </message>
</context>
</TS>
