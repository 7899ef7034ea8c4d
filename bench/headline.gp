# Draws one group of headline ratios as bars at the middle run with the
# lowest and highest runs as error bars, on a log scale. Set on the command
# line: data (the group's rows of headline.tsv), out (the PNG), title.
set terminal pngcairo size 900,420 font ",10" noenhanced
set output out
set datafile separator "\t"
set title title
set logscale y 2
set ylabel "reference's time ÷ curvanel's (above 1: faster)"
set style data histogram
set style histogram errorbars gap 1 lw 1
set style fill solid 0.6 border -1
set boxwidth 0.8
set rmargin 20
set bmargin 7
set xtics rotate by -30 left nomirror
set grid ytics
set key off
set yrange [*:*]
set arrow from graph 0, first 1 to graph 1, first 1 nohead dt 2 lc rgb "#444444"
plot data using 4:3:5:xtic(2) lc rgb "#4a7bb7"
