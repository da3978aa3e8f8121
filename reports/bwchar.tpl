{\left\norm\tabs\lmar,0\rmar,620\title,BUILDING WEALTH\heading}

The total value of the properties and the home against all the loans, year by year.
{\lmar,0\left\chart,bwchar,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
Total value	<O01632>	<O02632>	<O03632>	<O05632>	<O10632>	<O20632>
Total debt	<O01622>	<O02622>	<O03622>	<O05622>	<O10622>	<O20622>
Net worth	<O01642>	<O02642>	<O03642>	<O05642>	<O10642>	<O20642>
{\line}
{\tabs}
%include disclaimer.inc
